#pragma once
// Bakes a navigation mesh out of world-space triangles with Recast and packs it for Detour.
#include <memory>
#include <string>
#include <vector>

class dtNavMesh;

namespace wattle {

// Level geometry as the bake reads it: x, y, z per vertex and three vertex indices per triangle.
// A triangle's upper side is the one cross(v1 - v0, v2 - v0) points to; only upper sides facing up
// (within the slope limit) can be walked.
struct NavGeometry {
    std::vector<float> xyz;
    std::vector<int> indices;
    bool operator==(const NavGeometry&) const = default;
};

// How a walkable area is cut into regions before it becomes polygons.
enum class NavPartition {
    // Sweeps rows: long thin polygons, but several times faster than watershed. The default, as
    // levels bake at level start: a 100 x 100 arena at 0.3 cells bakes in about 24 ms this way
    // and about 42 ms with watershed, most of the difference in the regions alone (3 ms against
    // 21 ms). Thin polygons cost little here: corners come from Detour's funnel over whatever
    // polygons there are, and the crowd shortens its corridors as it goes.
    Monotone,
    // Watershed over the distance field: the most even polygons; for offline bakes.
    Watershed,
};

struct NavBakeSettings {
    float cellSize = 0.3f;     // world units across one voxel
    float cellHeight = 0.2f;   // world units per voxel step up
    float agentRadius = 0.5f;  // the mesh keeps this far off walls (world units)
    float agentHeight = 1.0f;  // headroom a turkey needs (world units)
    // Ledges up to this are walked (world units). Recast counts in whole voxels, so with 0.2 high
    // voxels the step must be 0.2 or 0.4; 0.4 keeps every step the player can take (0.3 to 0.4).
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;        // degrees; a ramp of exactly this is still walked
    float regionMinSize = 8.0f;         // cells across; smaller separate islands are dropped
    float regionMergeSize = 20.0f;      // cells across; smaller regions join a neighbour
    float edgeMaxLength = 12.0f;        // world units along a wall before a polygon edge splits
    float edgeMaxError = 1.3f;          // cells a simplified wall may stray from the voxels
    int vertsPerPoly = 6;               // 3 to 6 (Detour's limit)
    // The detail surface the agents' heights come from. Samples 12 cells (3.6 units) apart bake
    // the levels' rolling ground in about half the time that 6 cells took, with the same paths
    // (every one of 200 random routes per level the same length) and the surface as near the
    // ground (largest gap 0.56 to 0.75 units against 0.51 to 0.75).
    float detailSampleDistance = 12.0f;  // cells between height samples (0: none)
    float detailSampleMaxError = 1.0f;   // voxel heights the detail surface may stray
    NavPartition partition = NavPartition::Monotone;
    bool operator==(const NavBakeSettings&) const = default;
};

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

struct NavBakeResult {
    NavMeshPtr mesh;                   // null when the bake failed
    std::string error;                 // why it failed
    int triangles = 0;                 // input triangles
    int polygons = 0;                  // polygons of the mesh
    int gridWidth = 0, gridDepth = 0;  // voxel columns along x and z
    explicit operator bool() const { return mesh != nullptr; }
};

// One solo mesh over the geometry's bounds. Bad geometry or settings give an error, not a crash.
NavBakeResult bakeNavMesh(const NavGeometry& geometry, const NavBakeSettings& settings);

}  // namespace wattle

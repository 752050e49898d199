#pragma once
// A height-field ground, centred on its object: `size` is width (x), greatest height (y) and
// depth (z) in units; `resolution` samples a side. Heights come from `heights` (resolution x
// resolution values from 0 to 1, rows along +z, each row along +x) or, when that is empty, from a
// recipe: rolling hills of `hillScale` units that rise from a flat middle (a square of half-width
// `flatSize` at height 0, where a level's markers stand). Grass clumps, `grassDensity` a square
// unit, are drawn up to detailObjectDistance from the camera.
//
// The renderer draws the same triangles that physics and the navigation bake see: a program links
// the terrain to a MeshCollider on its object through setCreateHook (engine/app does).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/mesh/Primitives.h"

namespace wattle {

struct GrassClump {
    Vec3 position;  // object space
    float yaw = 0;  // degrees
    float scale = 1;
    float shade = 1;  // colour multiplier
};

class Terrain : public Component {
public:
    float detailObjectDistance = 80;  // world units from the camera
    Vec3 size{100, 6, 100};
    int resolution = 49;
    std::vector<float> heights;
    float flatSize = 40;   // units
    float hillScale = 25;  // units between hill tops, roughly
    int seed = 1;
    float grassDensity = 1.5f;  // clumps a square unit; 0: none
    Color color{0.36f, 0.62f, 0.24f, 1};
    Color grassColor{0.42f, 0.7f, 0.26f, 1};
    std::string material = "grass";

    // Sample (i along x, j along z), in units above the object.
    float sampleHeight(int i, int j) const;
    // Height in object space at (x, z), on the drawn triangles; 0 outside.
    float heightAt(float x, float z) const;
    // The ground as a mesh in object space, wound counter-clockwise seen from above.
    Mesh buildMesh() const;
    // The same triangles as MeshCollider fields take them.
    void triangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const;
    // Every grass clump, in object space (a fixed pattern for given settings).
    std::vector<GrassClump> grassClumps() const;
    // Changes whenever a setting that shapes the ground changed (the renderer rebuilds then).
    std::uint64_t shapeKey() const;

    using CreateHook = void (*)(Terrain&);
    static void setCreateHook(CreateHook hook);

    static void describe(TypeBuilder<Terrain>& t);

protected:
    void onCreate() override;

private:
    int res() const;
    bool useSamples() const;
};

}  // namespace wattle

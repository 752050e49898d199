#pragma once
// What a frame draws, worked out on the CPU: every shown Primitive as an item, then per pass the
// items that can be seen, grouped into instanced batches of one mesh and one material. Opaque
// batches come in mesh and material order, the view's with their instances nearest first;
// see-through items (opacity below 1) are batches of their own, farthest first, so they blend
// over what lies behind them.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/mesh/Primitives.h"
#include "engine/render/Frustum.h"
#include "engine/render/Material.h"
#include "engine/render/MeshModel.h"
#include "engine/render/RenderMath.h"

namespace wattle {

class World;
class SceneObject;
class MeshModel;

struct DrawItem {
    int mesh = 0;                       // index into primitives::names(); -1 for an authored model
    const MeshModel* source = nullptr;  // the authored model, when mesh is -1
    std::uint64_t modelKey = 0;         // its content key: equal data share one batch
    MaterialKind material = MaterialKind::Plain;
    Mat4 model;
    Color color;  // alpha: the colour's own alpha times the object's world opacity
    float emission = 0;
    Vec3 centre;  // bounding sphere, world units
    float radius = 0;
    bool viewModel = false;   // below the camera: drawn in hand, over the world
    bool castsShadow = true;  // false for the player's own body
};

// The per-instance record the GPU reads: model matrix, colour, and emission.
struct DrawInstance {
    std::array<float, 16> model;
    std::array<float, 4> color;
    std::array<float, 4> params;  // emission, 0, 0, 0
};

// An authored model's mesh built on the CPU, ready for its upload.
struct DrawBatch {
    int mesh = 0;
    int detail = 0;                           // which of the mesh's detail levels (0: the finest)
    const MeshModel* source = nullptr;        // for the CPU only: the GL half reads `built`
    std::shared_ptr<const BuiltModel> built;  // an authored model's mesh (see ModelMeshes)
    std::uint64_t modelKey = 0;
    MaterialKind material = MaterialKind::Plain;
    bool transparent = false;
    std::vector<DrawInstance> instances;
};

enum class DrawPass { World, Shadow, ViewModel };

// The round primitives come in kDetailLevels meshes, finest first; a pass draws each item with
// the coarsest one whose facets stay within about a pixel of the finest at the item's size there.
constexpr int kDetailLevels = 3;
// The mesh a renderer draws for primitive `mesh` at `level` (low-polygon on purpose: the look is
// faceted, and it keeps a level's triangles within a phone's budget).
Mesh drawnPrimitive(int mesh, int level);
// The level for an item whose bounding sphere is `pixelRadius` pixels (or shadow texels) across.
int detailLevelFor(float pixelRadius);

// What a pass needs beyond its volume to pick detail levels and shadow casters.
struct BatchDetail {
    // Pixels a unit of radius covers: at distance 1 for a perspective view (divided by the
    // item's distance), everywhere for the sun's orthographic one. 0: every item at full detail.
    float pixelsPerUnit = 0;
    bool perspective = true;
    // Shadow pass: the camera's volume. A caster is kept only when its shadow, cast away from
    // the sun down to `groundY`, can fall inside it; casters under half a texel are left out.
    const Frustum* shadowsSeenBy = nullptr;
    Vec3 towardsSun;
    float groundY = 0;
};

// Index of a primitive shape name (any letter case); 0 (box) for another name.
int meshIndexOf(const std::string& shape);
// Half extents of a unit primitive mesh, before any size or scale.
Vec3 meshHalfExtents(int mesh);

// Every active Primitive and usable MeshModel (the world keeps them registered), a Primitive
// below a DetailGroup only at the level its distance from `camera` picks. Objects below
// `camera` are in hand; objects below `noShadows` (the player) cast no shadow. Either may be null.
void gatherPrimitives(World& world, const SceneObject* camera, const SceneObject* noShadows,
                      std::vector<DrawItem>& out);

// The batches of one pass: items inside the frustum and within `drawDistance` of `eye` (the
// view-model pass takes every in-hand item, the shadow pass only opaque casters).
void buildBatches(const std::vector<DrawItem>& items, DrawPass pass, const Frustum& frustum,
                  Vec3 eye, float drawDistance, std::vector<DrawBatch>& out,
                  const BatchDetail& detail = {});

// The built meshes of the authored models, by content key, on the CPU's side: a batch of a
// model holds its mesh, so the GL half never reads the model itself (which the world may drop
// while a frame is drawn). A mesh no frame has asked for in a while is let go.
class ModelMeshes {
public:
    // Gives each authored batch of `batches` its built mesh.
    void attach(std::vector<DrawBatch>& batches);
    // Counts a frame and lets go of the meshes unused for a while.
    void endFrame();

private:
    struct Entry {
        std::shared_ptr<const BuiltModel> built;
        std::uint64_t lastFrame = 0;
    };
    std::map<std::uint64_t, Entry> byKey_;
    std::uint64_t frame_ = 0;
};

}  // namespace wattle

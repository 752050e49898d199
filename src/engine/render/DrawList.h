#pragma once
// What a frame draws, worked out on the CPU: every shown Primitive as an item, then per pass the
// items that can be seen, grouped into instanced batches of one mesh and one material. Opaque
// batches come in mesh and material order; see-through items (opacity below 1) are batches of
// their own, farthest first, so they blend over what lies behind them.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Frustum.h"
#include "engine/render/Material.h"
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

struct DrawBatch {
    int mesh = 0;
    const MeshModel* source = nullptr;
    std::uint64_t modelKey = 0;
    MaterialKind material = MaterialKind::Plain;
    bool transparent = false;
    std::vector<DrawInstance> instances;
};

enum class DrawPass { World, Shadow, ViewModel };

// Index of a primitive shape name (any letter case); 0 (box) for another name.
int meshIndexOf(const std::string& shape);
// Half extents of a unit primitive mesh, before any size or scale.
Vec3 meshHalfExtents(int mesh);

// Every active Primitive and usable MeshModel (the world keeps them registered). Objects below
// `camera` are in hand; objects below `noShadows` (the player) cast no shadow. Either may be null.
void gatherPrimitives(World& world, const SceneObject* camera, const SceneObject* noShadows,
                      std::vector<DrawItem>& out);

// The batches of one pass: items inside the frustum and within `drawDistance` of `eye` (the
// view-model pass takes every in-hand item, the shadow pass only opaque casters).
void buildBatches(const std::vector<DrawItem>& items, DrawPass pass, const Frustum& frustum,
                  Vec3 eye, float drawDistance, std::vector<DrawBatch>& out);

}  // namespace wattle

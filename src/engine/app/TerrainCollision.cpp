// The terrain's ground is solid: a terrain hands its triangles to the MeshCollider on its object
// when it is made, so physics and the navigation bake stand on exactly the drawn heights. This
// glue lives with the program, which knows both rendering and physics; neither knows the other.
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Terrain.h"

namespace wattle {
namespace {

void fillCollider(Terrain& terrain) {
    if (auto* collider = terrain.object().get<MeshCollider>()) {
        std::vector<Vec3> vertices;
        std::vector<int> triangles;
        terrain.triangles(vertices, triangles);
        collider->setMesh(std::move(vertices), std::move(triangles));
    }
}

const bool linked = (Terrain::setCreateHook(fillCollider), true);

}  // namespace
}  // namespace wattle

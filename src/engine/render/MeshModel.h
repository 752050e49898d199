#pragma once
// A model from authored vertex data: `vertices` (object space) and `triangles` (three vertex
// indices each, counter-clockwise seen from outside), the same form MeshCollider takes, with
// optional per-vertex `normals` (worked out from the faces when empty) and `colors` (multiplying
// `color`). Drawn like a Primitive: instanced by content, in the world's passes and its shadows.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/core/TypeRegistry.h"
#include "engine/mesh/Primitives.h"

namespace wattle {

// A model's mesh as built from its data, with its colour a vertex.
struct BuiltModel {
    Mesh mesh;
    std::vector<Color> colors;  // one a vertex
};

class MeshModel : public Component {
public:
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
    std::vector<Vec3> normals;  // one per vertex, or none
    std::vector<Color> colors;  // one per vertex, or none
    Color color{1, 1, 1, 1};
    std::string material = "plain";  // a name of materialNames() (engine/render/Material.h)
    float emission = 0;

    // The mesh in object space with one colour a vertex (white without `colors`); fails with the
    // reason, naming the field, when the data do not make one.
    Result<BuiltModel> buildMesh() const;
    // The corners of the box round every vertex; false without vertices.
    bool bounds(Vec3& lo, Vec3& hi) const;
    // Equal for equal data, so models of the same data share one mesh on the GPU.
    std::uint64_t contentKey() const;
    // False after onCreate found the data unusable (the model is then not drawn).
    bool usable() const { return usable_; }

    static void describe(TypeBuilder<MeshModel>& t);

protected:
    // Bad data or an unknown material is one log line naming the object and the field.
    void onCreate() override;

private:
    bool usable_ = true;
};

}  // namespace wattle

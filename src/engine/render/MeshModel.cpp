#include "engine/render/MeshModel.h"

#include <cstring>

#include "engine/core/ContentLimits.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/mesh/TriangleList.h"
#include "engine/render/Material.h"

namespace wattle {

Result<BuiltModel> MeshModel::buildMesh() const {
    if (vertices.empty() || triangles.empty())
        return fail(vertices.empty() ? "vertices is empty" : "triangles is empty");
    if (Result<> checked = checkTriangleList(triangles, vertices.size()); !checked)
        return fail(checked.error());
    if (!normals.empty() && normals.size() != vertices.size()) 
        return fail("normals has " + std::to_string(normals.size()) + " entries for " +
                std::to_string(vertices.size()) + " vertices");
    if (!colors.empty() && colors.size() != vertices.size()) 
        return fail("colors has " + std::to_string(colors.size()) + " entries for " +
                std::to_string(vertices.size()) + " vertices");
    BuiltModel built;
    Mesh& out = built.mesh;
    out.positions = vertices;
    for (int t : triangles) out.indices.push_back(static_cast<std::uint32_t>(t));
    if (!normals.empty()) {
        out.normals = normals;
    } else {
        out.normals.assign(vertices.size(), Vec3{});
        addFaceNormals(vertices, triangles, out.normals);
    }
    for (Vec3& n : out.normals) n = n.lengthSquared() > 0 ? n.normalized() : Vec3::up();
    built.colors = colors.empty() ? std::vector<Color>(vertices.size(), Color{1, 1, 1, 1}) : colors;
    return built;
}

bool MeshModel::bounds(Vec3& lo, Vec3& hi) const {
    if (vertices.empty())
        return false;
    // Starting from a vertex and not from zero keeps the origin out of the box: vertices at x = 3
    // and x = 5 give 3 to 5.
    lo = hi = vertices.front();
    for (Vec3 v : vertices) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    return true;
}

std::uint64_t MeshModel::contentKey() const {
    std::uint64_t h = 1469598103934665603ull;
    auto mixBits = [&](const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        // Each byte is xored in before the multiply, as in FNV-1a, so order counts. Raw bits are
        // hashed: 0.0 and -0.0 give different keys.
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    auto mixSize = [&](std::size_t n) { mixBits(&n, sizeof n); };
    // Each array's length goes in ahead of its data, so the same floats split differently between
    // normals and colours do not hash as the same bytes.
    mixSize(vertices.size());
    for (Vec3 v : vertices) mixBits(&v, sizeof v);
    mixSize(triangles.size());
    if (!triangles.empty())
        mixBits(triangles.data(), triangles.size() * sizeof(int));
    mixSize(normals.size());
    for (Vec3 v : normals) mixBits(&v, sizeof v);
    mixSize(colors.size());
    for (Color c : colors) mixBits(&c, sizeof c);
    return h == 0 ? 1 : h;  // 0 is "no model"
}

void MeshModel::onCreate() {
    std::string path = object().name();
    for (SceneObject* p = object().parent(); p; p = p->parent()) path = p->name() + "/" + path;
    MaterialKind kind{};
    if (!materialByName(material, kind)) {
        logWarning("object \"" + path + "\": MeshModel material \"" + material +
                   "\" is not known; drawn plain");
        material = "plain";
    }
    Result<BuiltModel> built = buildMesh();
    usable_ = built.ok();
    if (!usable_)
        logWarning("object \"" + path + "\": MeshModel " + built.error() + "; not drawn");
}

void MeshModel::describe(TypeBuilder<MeshModel>& t) {
    t.field("vertices", &MeshModel::vertices)
        .check(meshCount(&MeshModel::vertices, kMaxMeshVertices))
        .field("triangles", &MeshModel::triangles)
        .check(meshCount(&MeshModel::triangles, kMaxMeshTriangleCorners))
        .field("normals", &MeshModel::normals)
        .field("colors", &MeshModel::colors)
        .field("color", &MeshModel::color)
        .field("material", &MeshModel::material)
        .field("emission", &MeshModel::emission);
}

WATTLE_COMPONENT(MeshModel);

}  // namespace wattle

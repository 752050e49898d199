#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/ContentLimits.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/mesh/TriangleList.h"
#include "engine/physics/internal/PhysicsBody.h"
#include "engine/physics/internal/ShapeKey.h"

namespace wattle {

void MeshCollider::describe(TypeBuilder<MeshCollider>& t) {
    describeBase(t);
    t.field("shape", &MeshCollider::shape)
        .field("vertices", &MeshCollider::vertices_)
        .check(meshCount(&MeshCollider::vertices_, kMaxMeshVertices))
        .field("triangles", &MeshCollider::triangles_)
        .check(meshCount(&MeshCollider::triangles_, kMaxMeshTriangleCorners));
}
WATTLE_COMPONENT(MeshCollider);

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    keyKept_ = false;
}

Result<Mesh> MeshCollider::localMesh() const {
    Mesh out;
    if (!vertices_.empty() || !triangles_.empty()) {
        if (vertices_.empty())
            return fail("triangles are set but vertices are not");
        if (triangles_.empty())
            return fail("vertices are set but triangles are not");
        if (Result<> checked = checkTriangleList(triangles_, vertices_.size()); !checked)
            return fail(checked.error());
        out.positions = vertices_;
        out.normals.assign(vertices_.size(), Vec3{});
        addFaceNormals(vertices_, triangles_, out.normals);
        out.indices.assign(triangles_.begin(), triangles_.end());
        for (Vec3& n : out.normals) n = n.normalized();
        return out;
    }
    if (shape.empty())
        return fail("no mesh: set shape, or vertices and triangles");
    auto m = primitives::byName(shape);
    if (!m) {
        std::string error = "shape \"" + shape + "\" is not a primitive (";
        for (std::size_t i = 0; i < primitives::names().size(); ++i)
            error += (i ? ", " : "") + std::string(primitives::names()[i]);
        return fail(error + ")");
    }
    return std::move(*m);
}

bool MeshCollider::buildShape(Vec3 s, bool moving, ShapeBuild& out) const {
    Result<Mesh> local = localMesh();
    if (!local) {
        if (!reported_)
            logWarning("MeshCollider on '" + objectPath(object()) + "': " + local.error() +
                       "; the collider is left out");
        reported_ = true;
        return false;
    }
    reported_ = false;
    const Mesh& m = *local;
    if (moving) {
        auto hull = std::make_unique<btConvexHullShape>();
        Vec3 lo = scaled(m.positions[0], s), hi = lo;
        for (Vec3 p : m.positions) {
            Vec3 w = scaled(p, s);
            hull->addPoint(btVector3(w.x, w.y, w.z), false);
            lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
            hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
        }
        hull->recalcLocalAabb();
        Vec3 e = hi - lo;
        out.volume = e.x * e.y * e.z;
        out.shape = std::move(hull);
        return true;
    }
    out.vertices.reserve(m.positions.size() * 3);
    for (Vec3 p : m.positions) {
        Vec3 w = scaled(p, s);
        out.vertices.insert(out.vertices.end(), {w.x, w.y, w.z});
    }
    out.indices.assign(m.indices.begin(), m.indices.end());
    out.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(out.indices.size() / 3), out.indices.data(), 3 * sizeof(int),
        static_cast<int>(m.positions.size()), out.vertices.data(), 3 * sizeof(btScalar));
    out.shape = std::make_unique<btBvhTriangleMeshShape>(out.meshInterface.get(), true);
    return true;
}

std::uint64_t MeshCollider::shapeKey() const {
    if (keyKept_ && keyShape_ == shape)
        return key_;
    std::uint64_t h = std::hash<std::string>()(shape);
    for (Vec3 v : vertices_) h = mixShapeKey(mixShapeKey(mixShapeKey(h, v.x), v.y), v.z);
    for (int i : triangles_) h = mixShapeKey(h, static_cast<float>(i));
    keyShape_ = shape;
    key_ = h;
    keyKept_ = true;
    return h;
}

void MeshCollider::appendWorldTriangles(std::vector<float>& xyz, std::vector<int>& indices) const {
    Result<Mesh> local = localMesh();
    if (!local)
        return;
    const Mesh& m = *local;
    const SceneObject& o = object();
    Vec3 s = o.worldScale();
    appendMesh(
        m, [&](Vec3 p) { return o.transformPoint(p); }, s.x * s.y * s.z < 0, xyz, indices);
}

}  // namespace wattle

/*
 * Turns the collider's fields into a mesh, and that mesh into a Bullet shape or world-space
 * triangles. localMesh() is the one place where the fields are checked, and both buildShape() and
 * appendWorldTriangles() go through it, so the two work from the same geometry. buildShape() then
 * splits: a convex hull for a moving body, or an exact triangle mesh whose arrays are kept in the
 * ShapeBuild. Only buildShape() logs a bad mesh.
 */
#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/internal/PhysicsBody.h"
#include "engine/physics/internal/ShapeKey.h"

namespace wattle {

void MeshCollider::describe(TypeBuilder<MeshCollider>& t) {
    describeBase(t);
    t.field("shape", &MeshCollider::shape)
        .field("vertices", &MeshCollider::vertices)
        .field("triangles", &MeshCollider::triangles);
}
WATTLE_COMPONENT(MeshCollider);

bool MeshCollider::localMesh(Mesh& out, std::string& error) const {
    out = {};
    // One filled list is enough to choose explicit geometry, so a half-filled pair is an error and
    // does not fall back to `shape`.
    if (!vertices.empty() || !triangles.empty()) {
        if (vertices.empty()) {
            error = "triangles are set but vertices are not";
            return false;
        }
        if (triangles.empty()) {
            error = "vertices are set but triangles are not";
            return false;
        }
        // The loop below reads three entries at a time; with 7 entries its last round would read
        // indices 7 and 8, past the end.
        if (triangles.size() % 3 != 0) {
            error = "triangles has " + std::to_string(triangles.size()) +
                    " entries, not a multiple of 3";
            return false;
        }
        // Must come before the vertices are looked up, as the normals loop indexes them unchecked.
        // With 4 vertices, 0 to 3 pass.
        for (std::size_t i = 0; i < triangles.size(); ++i)
            if (triangles[i] < 0 || triangles[i] >= static_cast<int>(vertices.size())) {
                error = "triangles[" + std::to_string(i) + "] is " + std::to_string(triangles[i]) +
                        ", but there are " + std::to_string(vertices.size()) + " vertices";
                return false;
            }
        out.positions = vertices;
        out.normals.assign(vertices.size(), Vec3{});
        for (std::size_t i = 0; i < triangles.size(); i += 3) {
            Vec3 a = vertices[triangles[i]], b = vertices[triangles[i + 1]],
                 c = vertices[triangles[i + 2]];
            // The cross product's length is twice the triangle's area, so larger triangles weigh
            // more in a shared vertex's normal and a degenerate one adds nothing.
            Vec3 n = cross(b - a, c - a);  // area-weighted
            for (int k = 0; k < 3; ++k) out.normals[triangles[i + k]] += n;
            out.indices.insert(out.indices.end(), {static_cast<std::uint32_t>(triangles[i]),
                                                   static_cast<std::uint32_t>(triangles[i + 1]),
                                                   static_cast<std::uint32_t>(triangles[i + 2])});
        }
        for (Vec3& n : out.normals) n = n.normalized();
        return true;
    }
    if (shape.empty()) {
        error = "no mesh: set shape, or vertices and triangles";
        return false;
    }
    auto m = primitives::byName(shape);
    if (!m) {
        error = "shape \"" + shape + "\" is not a primitive (";
        for (std::size_t i = 0; i < primitives::names().size(); ++i)
            error += (i ? ", " : "") + std::string(primitives::names()[i]);
        error += ")";
        return false;
    }
    out = std::move(*m);
    return true;
}

bool MeshCollider::buildShape(Vec3 s, bool moving, ShapeBuild& out) const {
    Mesh m;
    std::string error;
    if (!localMesh(m, error)) {
        if (!reported_)
            logWarning("MeshCollider on '" + objectPath(object()) + "': " + error +
                       "; the collider is left out");
        reported_ = true;
        return false;
    }
    // A good mesh re-arms the warning, so fields that go bad again later are logged once more.
    reported_ = false;
    if (moving) {
        auto hull = std::make_unique<btConvexHullShape>();
        // The bounds start from a real vertex, not from zero, which would stretch the box to the
        // origin. Explicit geometry has at least one vertex by now.
        Vec3 lo = scaled(m.positions[0], s), hi = lo;
        for (Vec3 p : m.positions) {
            Vec3 w = scaled(p, s);
            // Passing false puts off the hull's bounding box update, which recalcLocalAabb() then
            // does once for all points.
            hull->addPoint(btVector3(w.x, w.y, w.z), false);
            lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
            hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
        }
        hull->recalcLocalAabb();
        // The volume is that of the box around the scaled points, not of the hull: extents 2, 1
        // and 3 give 6. It is never negative, even under a mirroring scale, but a flat mesh gives
        // 0.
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
    // Bullet keeps these pointers and does not copy the arrays, so both must be filled before this
    // line, must not be resized after it, and must live as long as the shape.
    out.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(out.indices.size() / 3), out.indices.data(), 3 * sizeof(int),
        static_cast<int>(m.positions.size()), out.vertices.data(), 3 * sizeof(btScalar));
    // The shape refers to the mesh interface without owning it, so `out.meshInterface` has to
    // outlive `out.shape`. The bounding tree is built here, from the finished arrays.
    out.shape = std::make_unique<btBvhTriangleMeshShape>(out.meshInterface.get(), true);
    return true;
}

// Hashes the raw fields without checking them, so a mesh that localMesh() rejects has a key too.
// The object's scale is not part of it.
std::size_t MeshCollider::shapeKey() const {
    std::size_t h = std::hash<std::string>()(shape);
    for (Vec3 v : vertices) h = mixShapeKey(mixShapeKey(mixShapeKey(h, v.x), v.y), v.z);
    for (int i : triangles) h = mixShapeKey(h, static_cast<float>(i));
    return h;
}

void MeshCollider::appendWorldTriangles(std::vector<float>& xyz, std::vector<int>& indices) const {
    Mesh m;
    std::string error;
    if (!localMesh(m, error))
        return;
    const SceneObject& o = object();
    Vec3 s = o.worldScale();
    // The product is negative when one or three axes are flipped: (-1, 1, 1) mirrors the mesh,
    // while (-1, -1, 1) is only a rotation and keeps the winding.
    appendMesh(
        m, [&](Vec3 p) { return o.transformPoint(p); }, s.x * s.y * s.z < 0, xyz, indices);
}

}  // namespace wattle

#pragma once
// A triangle mesh for level geometry: either a primitive by name (`shape`: "box", "sphere",
// "capsule", "cylinder", "cone", "wedge", "plane"), or explicit `vertices` (object space) with
// `triangles` (three vertex indices each, counter-clockwise seen from outside). Explicit
// vertices win over `shape`. Static meshes collide as exact triangles; under a RigidBody the mesh
// collides as its convex hull, since a moving body cannot be hollow in Bullet.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/physics/Collider.h"

namespace wattle {

class MeshCollider : public Collider {
public:
    std::string shape;

    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    // Both lists at once, as each is only a mesh with the other; the world rebuilds the collider
    // at its next step.
    void setMesh(std::vector<Vec3> vertices, std::vector<int> triangles);

    // The mesh in object space; fails with a reason when the fields do not make one.
    Result<Mesh> localMesh() const;

    void appendWorldTriangles(std::vector<float>& xyz, std::vector<int>& indices) const override;
    std::uint64_t shapeKey() const override;
    static void describe(TypeBuilder<MeshCollider>& t);

protected:
    bool buildShape(Vec3 worldScale, bool moving, ShapeBuild& out) const override;

private:
    std::vector<Vec3> vertices_;
    std::vector<int> triangles_;
    // The world asks for the key on every step, and a terrain's mesh has many thousand vertices,
    // so the key is kept. The lists change only through setMesh, or through the scene file before
    // the collider is placed; `shape` is a plain field game code may set, so it is compared.
    mutable bool keyKept_ = false;
    mutable std::string keyShape_;
    mutable std::uint64_t key_ = 0;
    mutable bool reported_ = false;  // a bad mesh is logged once
};

}  // namespace wattle

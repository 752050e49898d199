#pragma once
// A triangle mesh for level geometry: either a primitive by name (`shape`: "box", "sphere",
// "capsule", "cylinder", "cone", "wedge", "plane"), or explicit `vertices` (object space) with
// `triangles` (three vertex indices each, counter-clockwise seen from outside). Explicit
// vertices win over `shape`. Static meshes collide as exact triangles; under a RigidBody the mesh
// collides as its convex hull, since a moving body cannot be hollow in Bullet.
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/physics/Collider.h"

namespace wattle {

class MeshCollider : public Collider {
public:
    std::string shape;
    std::vector<Vec3> vertices;
    std::vector<int> triangles;

    // The mesh in object space; fails with a reason when the fields do not make one.
    Result<Mesh> localMesh() const;

    void appendWorldTriangles(std::vector<float>& xyz, std::vector<int>& indices) const override;
    std::uint64_t shapeKey() const override;
    static void describe(TypeBuilder<MeshCollider>& t);

protected:
    bool buildShape(Vec3 worldScale, bool moving, ShapeBuild& out) const override;

private:
    mutable bool reported_ = false;  // a bad mesh is logged once
};

}  // namespace wattle

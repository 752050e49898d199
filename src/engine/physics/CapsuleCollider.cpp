#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/internal/PhysicsBody.h"
#include "engine/physics/internal/ShapeKey.h"

namespace wattle {

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
    describeBase(t);
    t.field("center", &CapsuleCollider::center)
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}
WATTLE_COMPONENT(CapsuleCollider);

void CapsuleCollider::worldSize(Vec3 s, float& r, float& h, int& axis) const {
    axis = std::clamp(direction, 0, 2);
    float a[3] = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    r = std::max(std::fabs(radius) * std::max(a[(axis + 1) % 3], a[(axis + 2) % 3]), 5e-4f);
    // Height never falls below two radii, so the cylinder part can't go negative; a shorter
    // capsule becomes a sphere. With direction 1, radius 0.5, height 2 and scale (2, 3, 1), r is 1
    // and h is 6, which leaves 4 between the cap centres.
    h = std::max(std::fabs(height) * a[axis], 2 * r);
}

bool CapsuleCollider::buildShape(Vec3 s, bool, ShapeBuild& out) const {
    float r, h;
    int axis;
    worldSize(s, r, h, axis);
    float between = h - 2 * r;  // Bullet's height is the distance between the cap centres
    if (axis == 0)
        out.shape = std::make_unique<btCapsuleShapeX>(r, between);
    else if (axis == 2)
        out.shape = std::make_unique<btCapsuleShapeZ>(r, between);
    else
        out.shape = std::make_unique<btCapsuleShape>(r, between);
    // A cylinder plus the two caps, which together make one full sphere.
    out.volume = kPi * r * r * between + 4.0f / 3.0f * kPi * r * r * r;
    return true;
}

std::uint64_t CapsuleCollider::shapeKey() const {
    return shapeKeyOf({radius, height, static_cast<float>(direction)});
}

void CapsuleCollider::appendWorldTriangles(std::vector<float>& xyz,
                                           std::vector<int>& indices) const {
    const SceneObject& o = object();
    float r, h;
    int axis;
    worldSize(o.worldScale(), r, h, axis);
    // The primitive lies along y; turn it onto the capsule's axis.
    Quat toAxis = axis == 0   ? Quat::angleAxis(-90, Vec3::forward())
                  : axis == 2 ? Quat::angleAxis(90, Vec3::right())
                              : Quat::identity();
    // The primitive is already in world size, so its points get only rotation and translation;
    // applying the object's scale too would count it twice. Neither step flips the winding, hence
    // mirrored is false.
    Quat q = o.rotation() * toAxis;
    Vec3 c = o.transformPoint(center);
    appendMesh(
        primitives::capsule(r, h, 16, 8), [&](Vec3 p) { return c + q * p; }, false, xyz, indices);
}

}  // namespace wattle

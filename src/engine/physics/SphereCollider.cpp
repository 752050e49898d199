#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/internal/PhysicsBody.h"
#include "engine/physics/internal/ShapeKey.h"

namespace wattle {

namespace {
float largestAxis(Vec3 s) {
    return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}
}  // namespace

void SphereCollider::describe(TypeBuilder<SphereCollider>& t) {
    describeBase(t);
    t.field("center", &SphereCollider::center).field("radius", &SphereCollider::radius);
}
WATTLE_COMPONENT(SphereCollider);

bool SphereCollider::buildShape(Vec3 s, bool, ShapeBuild& out) const {
    // Radius 0.5 under scale (1, -3, 2) gives 0.5 x 3 = 1.5; the floor keeps a zero radius or
    // scale from making an empty shape.
    float r = std::max(std::fabs(radius) * largestAxis(s), 5e-4f);
    out.shape = std::make_unique<btSphereShape>(r);
    out.volume = 4.0f / 3.0f * kPi * r * r * r;
    return true;
}

std::uint64_t SphereCollider::shapeKey() const {
    return shapeKeyOf({radius});
}

void SphereCollider::appendWorldTriangles(std::vector<float>& xyz,
                                          std::vector<int>& indices) const {
    const SceneObject& o = object();
    float diameter = 2 * std::fabs(radius) * largestAxis(o.worldScale());
    Vec3 c = o.transformPoint(center);
    Quat q = o.rotation();
    appendMesh(
        primitives::sphere(16, 10), [&](Vec3 p) { return c + q * (p * diameter); }, false, xyz,
        indices);
}

}  // namespace wattle

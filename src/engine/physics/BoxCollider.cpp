#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/PhysicsBody.h"
#include "engine/physics/internal/ShapeKey.h"

namespace wattle {

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
    describeBase(t);
    t.field("center", &BoxCollider::center).field("size", &BoxCollider::size);
}
WATTLE_COMPONENT(BoxCollider);

bool BoxCollider::buildShape(Vec3 s, bool, ShapeBuild& out) const {
    // A box with no thickness would have no inside for Bullet to push out of: a millimetre.
    Vec3 half{std::max(std::fabs(size.x * s.x) * 0.5f, 5e-4f),
              std::max(std::fabs(size.y * s.y) * 0.5f, 5e-4f),
              std::max(std::fabs(size.z * s.z) * 0.5f, 5e-4f)};
    // btBoxShape takes half extents: size.x 2 under scale -3 gives 3, since the sign is dropped.
    out.shape = std::make_unique<btBoxShape>(toBt(half));
    out.volume = 8 * half.x * half.y * half.z;
    return true;
}

std::uint64_t BoxCollider::shapeKey() const {
    return shapeKeyOf({size.x, size.y, size.z});
}

void BoxCollider::appendWorldTriangles(std::vector<float>& xyz, std::vector<int>& indices) const {
    const SceneObject& o = object();
    Vec3 s = o.worldScale();
    // An odd number of negative factors turns the triangles inside out: scale (-1, 1, 1) with a
    // positive size gives true, two negative axes cancel.
    bool mirrored = s.x * s.y * s.z * size.x * size.y * size.z < 0;
    appendMesh(
        primitives::box(), [&](Vec3 p) { return o.transformPoint(center + scaled(p, size)); },
        mirrored, xyz, indices);
}

}  // namespace wattle

#pragma once
// A sphere of `radius` centred at `center`; its radius grows with the largest axis of the
// object's scale.
#include "engine/physics/Collider.h"

namespace wattle {

class SphereCollider : public Collider {
public:
    Vec3 center;
    float radius = 0.5f;

    void appendWorldTriangles(std::vector<float>& xyz, std::vector<int>& indices) const override;
    Vec3 shapeCenter() const override { return center; }
    std::uint64_t shapeKey() const override;
    static void describe(TypeBuilder<SphereCollider>& t);

protected:
    bool buildShape(Vec3 worldScale, bool moving, ShapeBuild& out) const override;
};

}  // namespace wattle

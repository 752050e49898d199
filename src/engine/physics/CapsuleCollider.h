#pragma once
// A capsule centred at `center`, lying along the object's x, y or z axis (`direction` 0, 1, 2).
// `height` is end to end, caps included; the radius scales with the larger of the other two axes.
#include "engine/physics/Collider.h"

namespace wattle {

class CapsuleCollider : public Collider {
public:
    Vec3 center;
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    // World radius and height under `worldScale`, and the axis (0..2) the capsule lies along.
    void worldSize(Vec3 worldScale, float& radiusOut, float& heightOut, int& axisOut) const;

    void appendWorldTriangles(std::vector<float>& xyz, std::vector<int>& indices) const override;
    Vec3 shapeCenter() const override { return center; }
    std::uint64_t shapeKey() const override;
    static void describe(TypeBuilder<CapsuleCollider>& t);

protected:
    bool buildShape(Vec3 worldScale, bool moving, ShapeBuild& out) const override;
};

}  // namespace wattle

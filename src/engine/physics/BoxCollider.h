#pragma once
// A box of `size` (object units, before the object's scale) centred at `center`.
#include "engine/physics/Collider.h"

namespace wattle {

class BoxCollider : public Collider {
public:
    Vec3 center;
    Vec3 size{1, 1, 1};

    void appendWorldTriangles(std::vector<float>& xyz, std::vector<int>& indices) const override;
    Vec3 shapeCenter() const override { return center; }
    std::uint64_t shapeKey() const override;
    static void describe(TypeBuilder<BoxCollider>& t);

protected:
    bool buildShape(Vec3 worldScale, bool moving, ShapeBuild& out) const override;
};

}  // namespace wattle

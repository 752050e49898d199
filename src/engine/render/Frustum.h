#pragma once
// The six planes of a view volume, taken from a view-projection matrix, and whether a bounding
// sphere can be seen through them.
#include <array>

#include "engine/render/RenderMath.h"

namespace wattle {

class Frustum {
public:
    explicit Frustum(const Mat4& viewProjection);
    // False only when the sphere lies wholly outside one of the planes.
    bool intersectsSphere(Vec3 centre, float radius) const;
    // The same for a sphere swept from `a` to `b`: false only when both ends lie wholly outside
    // one plane (it may keep a few that miss near a corner).
    bool intersectsSweptSphere(Vec3 a, Vec3 b, float radius) const;

private:
    struct Plane {
        Vec3 normal;  // pointing inside
        float d = 0;
    };
    std::array<Plane, 6> planes_;
};

}  // namespace wattle

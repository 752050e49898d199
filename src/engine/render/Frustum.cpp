/*
 * Takes six inward-facing planes from a view-projection matrix at construction, then tests spheres
 * against them by signed distance, stopping at the first plane that rules a sphere out.
 */
#include "engine/render/Frustum.h"

namespace wattle {

Frustum::Frustum(const Mat4& vp) {
    // Each plane is the last row plus or minus one of the others (clip space -w..w).
    for (int i = 0; i < 6; ++i) {
        // Planes come in pairs for x, y and z: i = 3 gives row 1 with sign -1, so w - y >= 0, the
        // top.
        int row = i / 2;
        float sign = (i % 2 == 0) ? 1.0f : -1.0f;
        Vec3 n{vp.at(3, 0) + sign * vp.at(row, 0), vp.at(3, 1) + sign * vp.at(row, 1),
               vp.at(3, 2) + sign * vp.at(row, 2)};
        float d = vp.at(3, 3) + sign * vp.at(row, 3);
        // Dividing d by the normal's length as well turns dot(normal, p) + d into a true distance,
        // which a radius can be compared with.
        float len = n.length();
        planes_[static_cast<std::size_t>(i)] = {n / len, d / len};
    }
}

bool Frustum::intersectsSphere(Vec3 c, float radius) const {
    for (const Plane& p : planes_)
        if (dot(p.normal, c) + p.d < -radius)
            return false;
    return true;
}

bool Frustum::intersectsSweptSphere(Vec3 a, Vec3 b, float radius) const {
    for (const Plane& p : planes_)
        if (dot(p.normal, a) + p.d < -radius && dot(p.normal, b) + p.d < -radius)
            return false;
    return true;
}

}  // namespace wattle

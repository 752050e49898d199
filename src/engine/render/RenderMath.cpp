#include "engine/render/RenderMath.h"

#include <cmath>

namespace wattle {

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

std::array<float, 4> Mat4::transform4(Vec3 p) const {
    std::array<float, 4> out{};
    for (int row = 0; row < 4; ++row)
        out[static_cast<std::size_t>(row)] =
            at(row, 0) * p.x + at(row, 1) * p.y + at(row, 2) * p.z + at(row, 3);
    return out;
}

Vec3 Mat4::transformPoint(Vec3 p) const {
    auto v = transform4(p);
    float w = std::abs(v[3]) > 1e-12f ? v[3] : 1e-12f;
    return {v[0] / w, v[1] / w, v[2] / w};
}

Mat4 Mat4::trs(Vec3 position, Quat rotation, Vec3 scale) {
    Vec3 x = rotation * Vec3{scale.x, 0, 0};
    Vec3 y = rotation * Vec3{0, scale.y, 0};
    Vec3 z = rotation * Vec3{0, 0, scale.z};
    Mat4 r;
    r.m = {x.x, x.y, x.z, 0, y.x,        y.y,        y.z,        0,
           z.x, z.y, z.z, 0, position.x, position.y, position.z, 1};
    return r;
}

Mat4 Mat4::perspective(float fovYDegrees, float aspect, float n, float f) {
    float t = 1.0f / std::tan(fovYDegrees * kDegToRad * 0.5f);
    Mat4 r;
    r.m = {t / aspect,          0, 0, 0, 0, t, 0, 0, 0, 0, (f + n) / (n - f), -1, 0, 0,
           2 * f * n / (n - f), 0};
    return r;
}

Mat4 Mat4::orthographic(float hw, float hh, float n, float f) {
    Mat4 r;
    r.m = {1 / hw, 0, 0, 0, 0, 1 / hh, 0, 0, 0, 0, -2 / (f - n), 0, 0, 0, -(f + n) / (f - n), 1};
    return r;
}

Mat4 Mat4::view(Vec3 eye, Quat rotation) {
    // GL looks down -z; the world's looking direction is the rotation's +z, so the view's z row
    // is the negated forward. The picture keeps +x on the right, which mirrors the world: front
    // faces (counter-clockwise in the world) come out clockwise on screen.
    Vec3 r = rotation * Vec3::right(), u = rotation * Vec3::up(), f = rotation * Vec3::forward();
    Mat4 v;
    v.m = {r.x, u.x, -f.x, 0, r.y,          u.y,          -f.y,        0,
           r.z, u.z, -f.z, 0, -dot(r, eye), -dot(u, eye), dot(f, eye), 1};
    return v;
}

}  // namespace wattle

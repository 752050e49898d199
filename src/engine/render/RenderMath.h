#pragma once
// 4x4 matrices for drawing, column-major like GL: m[column * 4 + row].
#include <array>

#include "engine/core/Math.h"

namespace wattle {

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }
    float at(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }
    Mat4 operator*(const Mat4& o) const;
    Vec3 transformPoint(Vec3 p) const;  // with the perspective divide
    // x, y, z, w of m * (p, 1), without the divide.
    std::array<float, 4> transform4(Vec3 p) const;

    // Translation, rotation, then a scale along the object's own axes.
    static Mat4 trs(Vec3 position, Quat rotation, Vec3 scale);
    // Vertical field of view in degrees; depth mapped to -1..1 as GL does.
    static Mat4 perspective(float fovYDegrees, float aspect, float nearClip, float farClip);
    static Mat4 orthographic(float halfWidth, float halfHeight, float nearClip, float farClip);
    // The view from an eye with a rotation whose +z is the looking direction, +y up and +x to
    // the right of the picture.
    static Mat4 view(Vec3 eye, Quat rotation);
};

}  // namespace wattle

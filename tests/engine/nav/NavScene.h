#pragma once
// Triangle lists for navigation tests: floors, boxes and ramps with their upper sides out.
#include <utility>

#include "engine/core/Math.h"
#include "engine/nav/NavMeshBuilder.h"

namespace wattle::test {

// Adds a triangle, turned so that cross(b - a, c - a) points along `out`.
inline void addTriangle(NavGeometry& g, Vec3 a, Vec3 b, Vec3 c, Vec3 out) {
    if (dot(cross(b - a, c - a), out) < 0)
        std::swap(b, c);
    int base = static_cast<int>(g.xyz.size() / 3);
    for (Vec3 v : {a, b, c}) {
        g.xyz.push_back(v.x);
        g.xyz.push_back(v.y);
        g.xyz.push_back(v.z);
    }
    for (int i = 0; i < 3; ++i) g.indices.push_back(base + i);
}

inline void addQuad(NavGeometry& g, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 out) {
    addTriangle(g, a, b, c, out);
    addTriangle(g, a, c, d, out);
}

// A level floor at height y from (x0, z0) to (x1, z1).
inline void addFloor(NavGeometry& g, float x0, float z0, float x1, float z1, float y = 0) {
    addQuad(g, {x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}, Vec3::up());
}

// A solid box: six faces facing out.
inline void addBox(NavGeometry& g, Vec3 center, Vec3 size) {
    Vec3 h = size * 0.5f;
    auto corner = [&](int sx, int sy, int sz) {
        return center + Vec3{sx * h.x, sy * h.y, sz * h.z};
    };
    for (int axis = 0; axis < 3; ++axis)
        for (int sign : {-1, 1}) {
            Vec3 n{axis == 0 ? float(sign) : 0, axis == 1 ? float(sign) : 0,
                   axis == 2 ? float(sign) : 0};
            Vec3 q[4];
            int k = 0;
            for (int u : {-1, 1})
                for (int v : {-1, 1}) {
                    int s[3];
                    s[axis] = sign;
                    s[(axis + 1) % 3] = u;
                    s[(axis + 2) % 3] = u * v;  // walks the face's corners in a ring
                    q[k++] = corner(s[0], s[1], s[2]);
                }
            addQuad(g, q[0], q[1], q[2], q[3], n);
        }
}

// A ramp along +x from (x0, y0) to (x1, y1), from z0 to z1.
inline void addRamp(NavGeometry& g, float x0, float y0, float x1, float y1, float z0, float z1) {
    Vec3 up = cross(Vec3{0, 0, 1}, Vec3{x1 - x0, y1 - y0, 0});
    if (up.y < 0)
        up = -up;
    addQuad(g, {x0, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y0, z1}, up);
}

}  // namespace wattle::test

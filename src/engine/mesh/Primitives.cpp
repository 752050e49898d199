#include "engine/mesh/Primitives.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace wattle::primitives {

namespace {

std::uint32_t addVertex(Mesh& m, Vec3 p, Vec3 n) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    return static_cast<std::uint32_t>(m.positions.size() - 1);
}

void addTriangle(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    m.indices.insert(m.indices.end(), {a, b, c});
}

// A flat quad a-b-c-d, counter-clockwise seen from the side its normal points to.
void addQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    Vec3 n = cross(b - a, c - a).normalized();
    std::uint32_t i = addVertex(m, a, n);
    addVertex(m, b, n);
    addVertex(m, c, n);
    addVertex(m, d, n);
    addTriangle(m, i, i + 1, i + 2);
    addTriangle(m, i, i + 2, i + 3);
}

void addFlatTriangle(Mesh& m, Vec3 a, Vec3 b, Vec3 c) {
    Vec3 n = cross(b - a, c - a).normalized();
    std::uint32_t i = addVertex(m, a, n);
    addVertex(m, b, n);
    addVertex(m, c, n);
    addTriangle(m, i, i + 1, i + 2);
}

// A point on the unit circle in the xz plane; angles grow from +x towards -z, which keeps the
// bands below counter-clockwise seen from outside.
Vec3 around(float angle) {
    return {std::cos(angle), 0, -std::sin(angle)};
}

// A flat disc of radius 0.5 at height y, facing up (+1) or down (-1).
void addDisc(Mesh& m, float y, float facing, int segments) {
    Vec3 n{0, facing, 0};
    std::uint32_t centre = addVertex(m, {0, y, 0}, n);
    std::uint32_t first = centre + 1;
    for (int i = 0; i < segments; ++i) {
        Vec3 p = around(2 * kPi * i / segments) * 0.5f;
        addVertex(m, {p.x, y, p.z}, n);
    }
    for (int i = 0; i < segments; ++i) {
        std::uint32_t a = first + i, b = first + (i + 1) % segments;
        if (facing > 0)
            addTriangle(m, centre, a, b);
        else
            addTriangle(m, centre, b, a);
    }
}

// Joins ring r (upper) to ring r + 1 (lower); each ring holds segments + 1 vertices, the last
// repeating the first so the seam can carry its own texture coordinate later.
void joinRings(Mesh& m, std::uint32_t base, int ringCount, int segments) {
    std::uint32_t stride = segments + 1;
    for (int r = 0; r + 1 < ringCount; ++r)
        for (int s = 0; s < segments; ++s) {
            std::uint32_t a = base + r * stride + s, b = a + 1;
            std::uint32_t c = a + stride, d = c + 1;
            addTriangle(m, a, c, d);
            addTriangle(m, a, d, b);
        }
}

// Latitude rings of a sphere of `radius` from the top pole (polar angle 0) down; rings in the
// upper half are lifted by `lift`, those in the lower half lowered by it (a capsule's caps).
Mesh roundShape(float radius, float lift, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    if (rings % 2)
        ++rings;
    Mesh m;
    std::vector<std::pair<float, float>> lat;  // polar angle, vertical offset
    for (int r = 0; r <= rings / 2; ++r) lat.emplace_back(kPi * r / rings, lift);
    for (int r = rings / 2; r <= rings; ++r) lat.emplace_back(kPi * r / rings, -lift);
    if (lift <= 0)
        lat.erase(lat.begin() + rings / 2);  // a sphere needs its equator once
    for (auto [theta, offset] : lat)
        for (int s = 0; s <= segments; ++s) {
            Vec3 a = around(2 * kPi * s / segments);
            Vec3 n{a.x * std::sin(theta), std::cos(theta), a.z * std::sin(theta)};
            addVertex(m, n * radius + Vec3{0, offset, 0}, n);
        }
    joinRings(m, 0, static_cast<int>(lat.size()), segments);
    // The pole bands hold degenerate triangles where a ring has shrunk to a point; drop them.
    std::vector<std::uint32_t> kept;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        Vec3 p0 = m.positions[m.indices[i]], p1 = m.positions[m.indices[i + 1]],
             p2 = m.positions[m.indices[i + 2]];
        if (cross(p1 - p0, p2 - p0).lengthSquared() > 1e-14f)
            kept.insert(kept.end(), m.indices.begin() + i, m.indices.begin() + i + 3);
    }
    m.indices = std::move(kept);
    return m;
}

}  // namespace

Mesh box() {
    Mesh m;
    const float h = 0.5f;
    addQuad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h});      // +x
    addQuad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h});  // -x
    addQuad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h});      // +y
    addQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});  // -y
    addQuad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});      // +z
    addQuad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h});  // -z
    return m;
}

Mesh sphere(int segments, int rings) {
    return roundShape(0.5f, 0, segments, rings);
}

Mesh capsule(float radius, float height, int segments, int rings) {
    radius = std::max(radius, 1e-4f);
    float lift = std::max(0.0f, height * 0.5f - radius);
    return roundShape(radius, lift, segments, rings);
}

Mesh cylinder(int segments) {
    segments = std::max(segments, 3);
    Mesh m;
    for (float y : {0.5f, -0.5f})
        for (int s = 0; s <= segments; ++s) {
            Vec3 n = around(2 * kPi * s / segments);
            addVertex(m, {n.x * 0.5f, y, n.z * 0.5f}, n);
        }
    joinRings(m, 0, 2, segments);
    addDisc(m, 0.5f, 1, segments);
    addDisc(m, -0.5f, -1, segments);
    return m;
}

Mesh cone(int segments) {
    segments = std::max(segments, 3);
    Mesh m;
    // The side's normal leans up by the slope: radius 0.5 over height 1.
    auto sideNormal = [](float angle) {
        Vec3 a = around(angle);
        return Vec3{a.x, 0.5f, a.z}.normalized();
    };
    for (int s = 0; s < segments; ++s) {
        float a0 = 2 * kPi * s / segments, a1 = 2 * kPi * (s + 1) / segments;
        Vec3 p0 = around(a0) * 0.5f, p1 = around(a1) * 0.5f;
        std::uint32_t apex = addVertex(m, {0, 0.5f, 0}, sideNormal((a0 + a1) * 0.5f));
        std::uint32_t b0 = addVertex(m, {p0.x, -0.5f, p0.z}, sideNormal(a0));
        std::uint32_t b1 = addVertex(m, {p1.x, -0.5f, p1.z}, sideNormal(a1));
        addTriangle(m, apex, b0, b1);
    }
    addDisc(m, -0.5f, -1, segments);
    return m;
}

Mesh wedge() {
    Mesh m;
    const float h = 0.5f;
    addQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});  // bottom
    addQuad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});      // back
    addQuad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, h}, {h, h, h});    // slope
    addFlatTriangle(m, {h, -h, -h}, {h, h, h}, {h, -h, h});          // +x side
    addFlatTriangle(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h});       // -x side
    return m;
}

Mesh plane() {
    Mesh m;
    const float h = 0.5f;
    addQuad(m, {-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h});
    return m;
}

const std::vector<std::string_view>& names() {
    static const std::vector<std::string_view> n{"box",  "sphere", "capsule", "cylinder",
                                                 "cone", "wedge",  "plane"};
    return n;
}

std::optional<Mesh> byName(std::string_view name) {
    std::string n(name);
    std::transform(n.begin(), n.end(), n.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (n == "box")
        return box();
    if (n == "sphere")
        return sphere();
    if (n == "capsule")
        return capsule();
    if (n == "cylinder")
        return cylinder();
    if (n == "cone")
        return cone();
    if (n == "wedge")
        return wedge();
    if (n == "plane")
        return plane();
    return std::nullopt;
}

}  // namespace wattle::primitives

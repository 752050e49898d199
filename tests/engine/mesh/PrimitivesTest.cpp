// The primitive meshes: closed, wound outwards, of the sizes they promise.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/mesh/Primitives.h"

namespace wattle::test {
namespace {

// Volume by the divergence theorem: positive only when every triangle faces out.
double signedVolume(const Mesh& m) {
    double v = 0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
             c = m.positions[m.indices[i + 2]];
        // The origin and one triangle span a tetrahedron of signed volume a·(b×c)/6. On a closed
        // mesh the parts outside the surface cancel, so the origin need not lie inside.
        v += dot(a, cross(b, c)) / 6.0;
    }
    return v;
}

TEST(Primitives, EachIsClosedWoundOutwardsAndSizedAsDocumented) {
    struct Case {
        const char* name;
        double volume;
        double tolerance;  // tessellation makes round shapes a little smaller
        Vec3 extent;       // full size on each axis
    };
    const double pi = 3.14159265358979;
    // Volumes follow from radius 0.5. The capsule is a cylinder of length 1 (pi * 0.25 * 1) plus
    // two half spheres that make one whole sphere (pi / 6), hence its height of 2.
    const Case cases[] = {
        {"box", 1, 1e-6, {1, 1, 1}},
        {"sphere", pi / 6, 0.03, {1, 1, 1}},
        {"capsule", pi * 0.25 * 1 + pi / 6, 0.03, {1, 2, 1}},
        {"cylinder", pi / 4, 0.02, {1, 1, 1}},
        {"cone", pi / 12, 0.02, {1, 1, 1}},
        {"wedge", 0.5, 1e-6, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        auto m = primitives::byName(c.name);
        ASSERT_TRUE(m.has_value()) << c.name;
        ASSERT_EQ(m->normals.size(), m->positions.size()) << c.name;
        ASSERT_EQ(m->indices.size() % 3, 0u) << c.name;
        // The range check must come before signedVolume and the face loop, which index positions
        // unchecked.
        for (auto i : m->indices) ASSERT_LT(i, m->positions.size()) << c.name;
        for (Vec3 n : m->normals) EXPECT_NEAR(n.length(), 1, 1e-4) << c.name;
        double v = signedVolume(*m);
        // The tolerance is a share of the volume. A box wound inwards would give -1 here, not 1,
        // and fail.
        EXPECT_NEAR(v, c.volume, c.volume * c.tolerance + 1e-9) << c.name;
        // Starts beyond the reach of these shapes, so the first vertex replaces both bounds.
        Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (Vec3 p : m->positions) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        Vec3 e = hi - lo;
        EXPECT_NEAR(e.x, c.extent.x, 1e-4) << c.name;
        EXPECT_NEAR(e.y, c.extent.y, 1e-4) << c.name;
        EXPECT_NEAR(e.z, c.extent.z, 1e-4) << c.name;
        EXPECT_NEAR(lo.y + hi.y, 0, 1e-4) << "centred " << c.name;
        // Normals lean the way their triangles face.
        for (std::size_t i = 0; i < m->indices.size(); i += 3) {
            Vec3 a = m->positions[m->indices[i]], b = m->positions[m->indices[i + 1]],
                 d = m->positions[m->indices[i + 2]];
            Vec3 face = cross(b - a, d - a);
            // The cross product is not normalised because its sign is enough; a triangle of zero
            // area gives 0 and fails.
            EXPECT_GT(dot(face, m->normals[m->indices[i]]), 0) << c.name << " " << i;
        }
    }
}

TEST(Primitives, ThePlaneFacesUpAndUnknownNamesGiveNothing) {
    Mesh p = primitives::plane();
    ASSERT_EQ(p.triangleCount(), 2u);
    // An open sheet has no volume to measure, so the winding is read from the upward part of each
    // face's cross product.
    for (std::size_t i = 0; i < p.indices.size(); i += 3) {
        Vec3 a = p.positions[p.indices[i]], b = p.positions[p.indices[i + 1]],
             c = p.positions[p.indices[i + 2]];
        EXPECT_GT(cross(b - a, c - a).y, 0);
    }
    // The table above finds "wedge"; a capital letter must find it too.
    EXPECT_TRUE(primitives::byName("Wedge").has_value());
    EXPECT_FALSE(primitives::byName("torus").has_value());
    EXPECT_EQ(primitives::names().size(), 7u);
}

TEST(Primitives, ACapsuleOfAnySizeKeepsItsCapsRound) {
    // The height includes the caps: 3 in all, centred on 0, puts the top at 1.5.
    Mesh m = primitives::capsule(0.25f, 3);
    float top = 0, widest = 0;
    for (Vec3 p : m.positions) {
        top = std::max(top, p.y);
        // Distance from the vertical axis, so the largest value is the radius.
        widest = std::max(widest, std::sqrt(p.x * p.x + p.z * p.z));
    }
    EXPECT_NEAR(top, 1.5f, 1e-5);
    EXPECT_NEAR(widest, 0.25f, 1e-5);
}

}  // namespace
}  // namespace wattle::test

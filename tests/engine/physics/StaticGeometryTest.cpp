// The level's fixed triangles, as the navigation bake reads them.
#include <gmock/gmock.h>

#include "PhysicsScene.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/StaticGeometry.h"

namespace wattle::test {
namespace {

// Gathers the world's fixed colliders as triangles and checks which ones take part, where their
// vertices lie and which way they are wound. collectStaticTriangles fills xyz with three floats a
// vertex, in world space, and indices with three entries a triangle; vertex() turns an index back
// into a point. GoogleTest makes a new fixture for each test, so both lists start out empty.
class StaticGeometry : public PhysicsTest {
protected:
    std::vector<float> xyz;
    std::vector<int> indices;
    Vec3 vertex(int i) const { return {xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]}; }
};

TEST_F(StaticGeometry, OnlyFixedSolidShownCollidersGiveTriangles) {
    SceneObject& level = world->createObject("Level");
    level.setPosition({10, 0, 0});
    level.setLocalScale({2, 1, 2});
    SceneObject& slab = box("Slab", {}, {1, 1, 1});
    slab.setParent(&level, false);
    slab.setLocalPosition({0, -0.5f, 0});  // spans x 9..11, y -1..0

    SceneObject& crate = box("Crate", {0, 5, 0}, {1, 1, 1});
    body(crate);
    SceneObject& platform = box("Platform", {0, 8, 0}, {1, 1, 1});
    // A kinematic body counts as movable too, so its box is left out like the crate's.
    body(platform).isKinematic = true;
    box("Zone", {0, 2, 0}, {3, 3, 3}).get<BoxCollider>()->isTrigger = true;
    box("Hidden", {0, 3, 0}, {3, 3, 3}).setShown(false);
    box("Off", {0, 4, 0}, {3, 3, 3}).get<BoxCollider>()->setEnabled(false);
    controller("Player", {0, 6, 0});
    SceneObject& turkey = world->createObject("Turkey");
    turkey.add<CharacterController>();
    // This capsule has no rigid body; the controller on the same object is what keeps it out.
    turkey.add<CapsuleCollider>();

    collectStaticTriangles(*world, xyz, indices);
    ASSERT_EQ(indices.size(), 36u) << "the slab's 12 triangles, nothing else";
    float lo = 1e9f, hi = -1e9f, top = -1e9f;
    for (std::size_t i = 0; i < xyz.size() / 3; ++i) {
        lo = std::min(lo, vertex(i).x);
        hi = std::max(hi, vertex(i).x);
        top = std::max(top, vertex(i).y);
    }
    EXPECT_FLOAT_EQ(lo, 9);
    EXPECT_FLOAT_EQ(hi, 11);
    EXPECT_FLOAT_EQ(top, 0);
    // Wound counter-clockwise seen from outside: the top faces up.
    int up = 0;
    for (std::size_t t = 0; t < indices.size(); t += 3) {
        Vec3 a = vertex(indices[t]), b = vertex(indices[t + 1]), c = vertex(indices[t + 2]);
        Vec3 n = cross(b - a, c - a);
        Vec3 mid = (a + b + c) / 3;
        // The cross product of a counter-clockwise triangle points out of the box, as does the
        // line from the slab's centre (10, -0.5, 0) to the triangle's middle, so their dot product
        // must be positive.
        EXPECT_GT(dot(n, mid - Vec3{10, -0.5f, 0}), 0) << t;
        up += n.y > 0;
    }
    EXPECT_EQ(up, 2);
}

TEST_F(StaticGeometry, EveryShapeKindIsTessellated) {
    ball("Ball", {0, 0, 0}, 1);
    SceneObject& pill = world->createObject("Pill");
    pill.setPosition({5, 0, 0});
    auto& cap = pill.add<CapsuleCollider>();
    cap.direction = 0;  // along x: 2 long, radius 0.5
    SceneObject& ramp = world->createObject("Ramp");
    ramp.setPosition({-5, 0, 0});
    ramp.add<MeshCollider>().shape = "wedge";
    collectStaticTriangles(*world, xyz, indices);
    float ballFar = 0, pillLo = 1e9f, pillHi = -1e9f;
    int rampVerts = 0;
    for (std::size_t i = 0; i < xyz.size() / 3; ++i) {
        Vec3 v = vertex(i);
        // The shapes are told apart by x alone: the ball spans -1 to 1, the pill 4 to 6, and the
        // ramp lies around -5. Moving one across -2 or 2 would mix them up.
        if (v.x > -2 && v.x < 2)
            ballFar = std::max(ballFar, v.length());
        else if (v.x >= 2) {
            pillLo = std::min(pillLo, v.x);
            pillHi = std::max(pillHi, v.x);
        } else {
            ++rampVerts;
        }
    }
    EXPECT_NEAR(ballFar, 1, 1e-4);
    EXPECT_NEAR(pillLo, 4, 1e-4);
    EXPECT_NEAR(pillHi, 6, 1e-4);
    // Two triangular ends of 3 vertices and three four-cornered faces of 4 make 18, as the faces
    // don't share vertices.
    EXPECT_EQ(rampVerts, 18) << "the wedge's five faces";
}

}  // namespace
}  // namespace wattle::test

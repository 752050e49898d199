// Character controllers: walking, slopes, steps, ledges, other controllers and hidden ones.
#include <gmock/gmock.h>

#include <utility>
#include <vector>

#include "PhysicsScene.h"
#include "engine/physics/MeshCollider.h"

namespace wattle::test {
namespace {

class Controllers : public PhysicsTest {
protected:
    // Walks along `dir` at `speed` units/s for `n` physics steps, pressed down the way the
    // player's movement does it (10 units/s while grounded, falling under gravity otherwise).
    void walk(CharacterController& cc, Vec3 dir, float speed, int n) {
        const float dt = Clock::kFixedStep;
        for (int i = 0; i < n; ++i) {
            fall_ = cc.isGrounded() ? -10.0f : fall_ - 9.81f * dt;
            cc.move(dir * (speed * dt) + Vec3{0, fall_ * dt, 0});
            steps(1);
        }
    }
    // The capsule's bottom (object at its centre: default centre 0, height 2).
    static float feet(const CharacterController& cc) { return cc.object().position().y - 1; }
    float fall_ = 0;
};

TEST_F(Controllers, WalksOnFlatGroundKeepingItsSkinAboveIt) {
    floor();
    CharacterController& cc = controller("Player", {0, 1.1f, 0});
    walk(cc, {1, 0, 0}, 5, 50);
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_EQ(cc.collisionFlags(), CollisionFlags::Below);
    EXPECT_NEAR(feet(cc), cc.skinWidth, 0.01f);
    EXPECT_NEAR(cc.object().position().x, 5 * 0.02f * 49, 0.15f) << "the first step lands";
    EXPECT_NEAR(cc.velocity().x, 5, 1e-3);
    EXPECT_NEAR(cc.object().position().z, 0, 1e-4);
}

// A floor of many triangles, walked at a slant into a wall and on into a corner: level all the
// way, sliding along the wall at the speed left along it, then held in the corner.
TEST_F(Controllers, SlidesAlongWallsIntoCornersOverATriangleFloor) {
    SceneObject& ground = world->createObject("Ground");
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
    for (int z = 0; z <= 20; ++z)
        for (int x = 0; x <= 20; ++x) vertices.push_back({x - 10.0f, 0, z - 10.0f});
    for (int z = 0; z < 20; ++z)
        for (int x = 0; x < 20; ++x) {
            int a = z * 21 + x, b = a + 1, c = a + 21, d = c + 1;
            triangles.insert(triangles.end(), {a, c, d, a, d, b});
        }
    ground.add<MeshCollider>().setMesh(std::move(vertices), std::move(triangles));
    box("WallX", {5, 1, 0}, {0.5f, 2, 10});
    box("WallZ", {0, 1, 5}, {10, 2, 0.5f});
    CharacterController& cc = controller("Player", {0, 1.1f, -3});
    Vec3 slant = Vec3{1, 0, 0.3f}.normalized();
    walk(cc, slant, 5, 60);
    const float stop = 4.75f - cc.radius - cc.skinWidth;
    EXPECT_NEAR(cc.object().position().x, stop, 0.01f);
    float z = cc.object().position().z;
    walk(cc, slant, 5, 25);
    EXPECT_NEAR(cc.object().position().z - z, 25 * 0.1f * slant.z, 0.01f) << "sliding";
    EXPECT_EQ(cc.collisionFlags(), CollisionFlags::Below | CollisionFlags::Sides);
    walk(cc, Vec3{1, 0, 1}.normalized(), 5, 150);
    EXPECT_NEAR(cc.object().position().x, stop, 0.01f);
    EXPECT_NEAR(cc.object().position().z, stop, 0.01f);
    EXPECT_NEAR(feet(cc), cc.skinWidth, 1e-3) << "never lifted by the triangles' edges";
}

TEST_F(Controllers, ClimbsSlopesUpToItsLimitOnly) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (Case c : {Case{30, true}, Case{60, false}}) {
        world.reset();
        world = std::make_unique<World>();
        floor();
        // A ramp rising along +x from x = 2, made of a long tilted slab.
        float a = c.degrees * kDegToRad;
        Vec3 mid{2 + 5 * std::cos(a) + 0.5f * std::sin(a), 5 * std::sin(a) - 0.5f * std::cos(a), 0};
        box("Ramp", mid, {10, 1, 6}, Quat::fromEuler(0, 0, c.degrees));
        CharacterController& cc = controller("Player", {0, 1.2f, 0});
        walk(cc, {1, 0, 0}, 4, 150);  // 12 units of walking
        if (c.climbs) {
            EXPECT_GT(feet(cc), 2.5f) << c.degrees;
        } else {
            EXPECT_LT(feet(cc), cc.stepOffset + 0.1f) << "held at the foot " << c.degrees;
            EXPECT_LT(cc.object().position().x, 2.5f) << c.degrees;
        }
    }
}

TEST_F(Controllers, StepsUpLedgesNoHigherThanTheStepOffset) {
    struct Case {
        float height;
        bool climbs;
    };
    for (Case c : {Case{0.2f, true}, Case{0.5f, false}}) {
        world.reset();
        world = std::make_unique<World>();
        floor();
        box("Step", {6, c.height / 2, 0}, {8, c.height, 4});
        CharacterController& cc = controller("Player", {0, 1.2f, 0});
        walk(cc, {1, 0, 0}, 3, 100);
        if (c.climbs) {
            EXPECT_GT(cc.object().position().x, 4) << c.height;
            EXPECT_NEAR(feet(cc), c.height + cc.skinWidth, 0.02f) << c.height;
            EXPECT_TRUE(cc.isGrounded());
        } else {
            EXPECT_LT(cc.object().position().x, 1.5f) << "blocked at the face " << c.height;
            EXPECT_NEAR(feet(cc), cc.skinWidth, 0.02f) << c.height;
        }
    }
}

TEST_F(Controllers, WalkingOffALedgeFallsAndLands) {
    floor();
    box("Ledge", {0, 1, 0}, {4, 2, 4});  // top at 2, edge at x = 2
    CharacterController& cc = controller("Player", {0, 3.2f, 0});
    walk(cc, {1, 0, 0}, 4, 14);
    ASSERT_TRUE(cc.isGrounded());
    EXPECT_NEAR(feet(cc), 2 + cc.skinWidth, 0.02f);
    bool fell = false;
    for (int i = 0; i < 80 && !(fell && cc.isGrounded()); ++i) {
        walk(cc, {1, 0, 0}, 4, 1);
        fell |= !cc.isGrounded();
    }
    EXPECT_TRUE(fell);
    EXPECT_TRUE(cc.isGrounded()) << "landed";
    EXPECT_NEAR(feet(cc), cc.skinWidth, 0.02f);
    EXPECT_GT(cc.object().position().x, 2.5f);
}

TEST_F(Controllers, ReportsEachTouchedColliderWithItsBody) {
    floor();
    box("Wall", {3, 1, 0}, {1, 2, 6});
    SceneObject& crate = box("Crate", {2, 0.5f, 3}, {1, 1, 1});
    RigidBody& crateBody = body(crate);
    CharacterController& cc = controller("Player", {0, 1.1f, 0});
    std::vector<ControllerColliderHit> hits;
    cc.onControllerColliderHit = [&](const ControllerColliderHit& h) { hits.push_back(h); };
    walk(cc, {1, 0, 0}, 5, 40);
    walk(cc, {0, 0, 1}, 5, 20);
    bool wall = false, ground = false, pushed = false;
    for (auto& h : hits) {
        if (h.object().name() == "Wall") {
            wall = true;
            EXPECT_EQ(h.rigidBody, nullptr);
            EXPECT_NEAR(h.normal.x, -1, 1e-3);
            EXPECT_NEAR(h.moveDirection.x, 1, 1e-3);
        }
        ground |= h.object().name() == "Floor";
        if (h.object().name() == "Crate") {
            pushed = true;
            EXPECT_EQ(h.rigidBody, &crateBody);
        }
    }
    EXPECT_TRUE(wall && ground && pushed);
    EXPECT_LT(cc.object().position().x, 2.5f - cc.radius + 0.01f) << "the wall held it";
    EXPECT_NEAR(crate.position().z, 3, 0.05f) << "a controller pushes nothing by itself";
}

// Another controller blocks the way; hidden or disabled, it is not there for anything.
TEST_F(Controllers, AHiddenOrDisabledControllerCollidesWithNothing) {
    enum class State { Shown, Hidden, Disabled };
    for (State state : {State::Shown, State::Hidden, State::Disabled}) {
        world.reset();
        world = std::make_unique<World>();
        floor();
        CharacterController& other = controller("Other", {3, 1.1f, 0});
        other.object().setShown(state != State::Hidden);
        other.setEnabled(state != State::Disabled);
        CharacterController& cc = controller("Player", {0, 1.1f, 0});
        walk(cc, {1, 0, 0}, 5, 40);
        if (state == State::Shown) {
            EXPECT_LT(cc.object().position().x, 2.0f + 0.01f) << "stopped a radius short of it";
            continue;
        }
        EXPECT_GT(cc.object().position().x, 3.5f) << int(state);
        EXPECT_EQ(physics().raycast({3, 3, 0}, {0, -1, 0})->object().name(), "Floor");
        EXPECT_TRUE(physics().overlapSphere({3, 1, 0}, 0.2f).empty());
    }
    // A hidden controller's own moves go through walls.
    box("Wall", {2, 1, 5}, {0.5f, 2, 2});
    CharacterController& ghost = controller("Ghost", {0, 1.1f, 5});
    ghost.object().setShown(false);
    EXPECT_EQ(ghost.move({4, 0, 0}), CollisionFlags::None);
    EXPECT_NEAR(ghost.object().position().x, 4, 1e-5);
}

// A turkey: controller, kinematic body and its own colliders on one object. Its own colliders
// never block it and follow it; to the player they are solid, and a thrown body reports the touch
// to the turkey.
TEST_F(Controllers, AnAgentsOwnCollidersFollowItAndBlockOnlyOthers) {
    floor();
    SceneObject& turkey = box("Turkey", {5, 1.1f, 0}, {1.2f, 1.2f, 1.2f});
    body(turkey).isKinematic = true;
    auto& legs = turkey.add<CharacterController>();
    auto& turkeyProbe = turkey.add<PhysicsProbe>();
    steps(1);
    walk(legs, {0, 0, 1}, 5, 20);  // 2 units, inside its own box all the way
    EXPECT_NEAR(turkey.position().z, 2, 0.01f) << "its own box did not hold it";
    auto hit = physics().raycast({5, 1, 10}, {0, 0, -1});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object().name(), "Turkey");
    EXPECT_NEAR(hit->point.z, 2.6f, 0.02f) << "the box came along";

    CharacterController& player = controller("Player", {0, 1.1f, 2});
    walk(player, {1, 0, 0}, 5, 40);
    EXPECT_NEAR(player.object().position().x, 5 - 0.6f - 0.5f - player.skinWidth, 0.02f);

    SceneObject& rock = ball("Rock", {5, 1.1f, 6}, 0.2f);
    body(rock, 1, false).setVelocity({0, 0, -10});
    steps(40);
    ASSERT_EQ(turkeyProbe.events.size(), 1u);
    EXPECT_EQ(turkeyProbe.events[0], "contact Rock");
    EXPECT_EQ(turkeyProbe.last.rigidBody, rock.get<RigidBody>());
}

TEST_F(Controllers, ALandingFromAboveAndAHeadBumpSetTheirFlags) {
    floor();
    box("Ceiling", {0, 3, 0}, {4, 0.5f, 4});  // underside at 2.75
    CharacterController& cc = controller("Player", {0, 1.2f, 0});
    EXPECT_EQ(cc.move({0, -1, 0}), CollisionFlags::Below);
    EXPECT_EQ(cc.move({0, 2, 0}), CollisionFlags::Above);
    EXPECT_NEAR(cc.object().position().y + 1, 2.75f - cc.skinWidth, 0.01f);
}

}  // namespace
}  // namespace wattle::test

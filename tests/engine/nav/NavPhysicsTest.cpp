// The navigation mesh baked from the scene's colliders, and a path agent sharing its object with
// a character controller, as every turkey does.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationService.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/RigidBody.h"
#include "support/TestWorld.h"

namespace wattle::test {

// Moves its object's controller by `motion` (units/s) each physics step, as a turkey's jump step
// presses it down between hops and carries it through a hop.
class ControllerPusher : public Component {
public:
    Vec3 motion;
    static void describe(TypeBuilder<ControllerPusher>&) {}

protected:
    void onPhysicsStep() override {
        if (auto* c = object().get<CharacterController>())
            c->move(motion * world().clock().delta());
    }
};
WATTLE_COMPONENT(ControllerPusher);

namespace {

class NavPhysicsTest : public WorldTest {
protected:
    SceneObject& box(const char* name, Vec3 at, Vec3 size, Vec3 scale = Vec3::one()) {
        SceneObject& o = world->createObject(name);
        o.setPosition(at);
        o.setLocalScale(scale);
        o.add<BoxCollider>().size = size;
        return o;
    }
    static float flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
};

TEST_F(NavPhysicsTest, BakesTheStaticCollidersOfTheScene) {
    box("Floor", {10, -0.5f, 10}, {20, 1, 20});
    box("Wall", {10, 1, 10}, {1, 1, 6}, {2, 2, 2});  // 2 x 2 x 12 once scaled
    // Moving things are no level: a crate with a body, a trigger volume, another walker.
    box("Crate", {4, 0.5f, 16}, {1, 1, 1}).add<RigidBody>();
    box("Zone", {4, 1, 4}, {3, 2, 3}).get<BoxCollider>()->isTrigger = true;
    SceneObject& other = world->createObject("Walker");
    other.setPosition({16, 0, 16});
    other.add<CharacterController>();

    SceneObject& o = world->createObject("Turkey");
    o.setPosition({4, 0, 10});
    auto& agent = o.add<NavMeshAgent>();
    ASSERT_TRUE(agent.setDestination({16, 0, 10}));
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::Complete);
    std::vector<Vec3> corners = agent.pathCorners();
    ASSERT_GE(corners.size(), 3u) << "round the wall";
    for (Vec3 c : corners) {
        EXPECT_NEAR(c.y, 0, 0.25f) << "on the floor's top";
        EXPECT_FALSE(c.x > 8.6f && c.x < 11.4f && c.z > 3.6f && c.z < 16.4f);
    }
    NavigationService& nav = NavigationService::of(*world);
    for (Vec3 free : {Vec3{4, 0, 16}, Vec3{4, 0, 4}, Vec3{16, 0, 16}}) {
        Vec3 on;
        ASSERT_TRUE(nav.projectToMesh(free, on));
        EXPECT_LT(flat(on, free), 0.01f) << free.x << ", " << free.z << " stays walkable";
    }
}

TEST_F(NavPhysicsTest, AgentOwnsTheGroundWhileEnabledAndTheControllerOtherwise) {
    box("Floor", {10, -0.5f, 10}, {20, 1, 20});
    SceneObject& t = world->createObject("Turkey");
    t.setPosition({3, 0, 3});
    auto& controller = t.add<CharacterController>();
    controller.center = {0, 0.5f, 0};
    controller.height = 1;
    controller.radius = 0.3f;
    auto& pusher = t.add<ControllerPusher>();
    pusher.motion = {0, -10, 2};  // pressed down, and drifting sideways
    auto& agent = t.add<NavMeshAgent>();
    ASSERT_TRUE(agent.setDestination({15, 0, 3}));
    frames(300);
    EXPECT_LT(flat(t.position(), {15, 0, 3}), 0.1f) << "the agent's path, not the drift";
    EXPECT_NEAR(t.position().y, 0, 0.25f);

    // A hop: the agent steps aside and the controller carries the object 3 units over a second.
    agent.setEnabled(false);
    pusher.motion = {0, 0, 3};
    frames(60);
    EXPECT_NEAR(t.position().z, 6, 0.15f) << "the controller's move is kept";
    EXPECT_NEAR(t.position().x, 15, 0.1f);

    pusher.motion = {0, -10, 0};
    agent.setEnabled(true);
    ASSERT_TRUE(agent.setDestination({15, 0, 15}));
    EXPECT_LT(flat(agent.pathCorners().front(), t.position()), 0.01f) << "from where it landed";
    frames(300);
    EXPECT_LT(flat(t.position(), {15, 0, 15}), 0.1f);
}

}  // namespace
}  // namespace wattle::test

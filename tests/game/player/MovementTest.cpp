// Walking: frozen states, diagonal speed, ledges and landings, footsteps, pushing loose bodies.
#include <gtest/gtest.h>

#include <algorithm>

#include "FirstPersonScene.h"

namespace wattle::test {
namespace {

class Movement : public FirstPersonTest {
protected:
    int count(const std::string& clip) const {
        return static_cast<int>(std::count(played.begin(), played.end(), clip));
    }
};

TEST_F(Movement, NothingMovesTurnsOrSoundsWhileTheGameForbidsIt) {
    struct Case {
        const char* what;
        bool paused;
        float health;
        int turkeys;
    };
    const Case cases[] = {{"paused", true, 100, 5}, {"dead", false, 0, 5}, {"won", false, 100, 0}};
    for (const Case& c : cases) {
        world.reset();
        world = std::make_unique<World>();
        input = &ActionInput::of(*world).player("Player0");
        GlobalVars::player = input;
        AudioService::of(*world).backend = [this](const std::string& clip, float) {
            played.push_back(clip);
        };
        GlobalVars::Paused = false;
        GlobalVars::PlayerHealth = 100;
        GlobalVars::Turkeys = 5;
        floor();
        rig();
        GlobalVars::Paused = c.paused;
        GlobalVars::PlayerHealth = c.health;
        GlobalVars::Turkeys = c.turkeys;
        Vec3 at = player->position();
        move(1, 1);
        look(3, 3);
        steps(120);
        EXPECT_NEAR(distance(player->position(), at), 0, 1e-4) << c.what;
        EXPECT_NEAR(yaw(), 0, 1e-4) << c.what;
        EXPECT_TRUE(played.empty()) << c.what;
    }
}

TEST_F(Movement, DiagonalInputIsNoFasterThanStraight) {
    floor();
    FirstPersonController& fpc = rig();
    move(0, 1);
    steps(50);
    float straight = distance(player->position(), {0, player->position().y, 0});
    player->setPosition({0, 1.1f, 0});
    steps(2);
    Vec3 at = player->position();
    move(1, 1);
    steps(50);
    float diagonal = distance(player->position(), at);
    EXPECT_NEAR(diagonal, straight, 0.15f);
    EXPECT_NEAR(straight, fpc.m_WalkSpeed * 50 * Clock::kFixedStep, 0.3f);
}

TEST_F(Movement, AFallFromALedgeStartsAtRestAndTheLandingSoundsOnce) {
    box("Ledge", {0, 2.5f, 0}, {4, 1, 4});  // top at y = 3
    floor();
    FirstPersonController& fpc = rig({0, 3, 0});
    move(0, 1);
    bool sawRest = false;
    for (int i = 0; i < 40 && !sawRest; ++i) {
        bool wasGrounded = player->get<CharacterController>()->isGrounded();
        steps(1);
        if (wasGrounded && !player->get<CharacterController>()->isGrounded())
            sawRest = fpc.moveDirection().y == 0;
    }
    EXPECT_TRUE(sawRest) << "the ground-holding speed is dropped at the edge";
    float cycleAtLanding = -1, nextAtLanding = -1;
    for (int i = 0; i < 120 && cycleAtLanding < 0; ++i) {
        steps(1);
        if (count("Land") > 0) {
            cycleAtLanding = fpc.stepCycle();
            nextAtLanding = fpc.nextStep();
        }
    }
    steps(30);
    EXPECT_EQ(count("Land"), 1);
    EXPECT_NEAR(nextAtLanding, cycleAtLanding + 0.5f, 1e-5) << "the next step waits half a step";
    EXPECT_NEAR(feet().y, 0, 0.1f);
}

TEST_F(Movement, OnWoodEveryStepIsAWoodStep) {
    floor();
    rig();
    GlobalVars::OnWood = true;
    move(0, 1);
    steps(300);
    ASSERT_GT(played.size(), 5u);
    for (const std::string& clip : played) EXPECT_EQ(clip.rfind("WoodStep", 0), 0u) << clip;
}

TEST_F(Movement, OffWoodTheLastFootstepIsNeverRepeatedAtOnce) {
    floor({}, 400);
    FirstPersonController& fpc = rig();
    move(0, 1);
    steps(600);
    ASSERT_GT(played.size(), 20u);
    EXPECT_NE(played.front(), "Footstep1") << "element 0 counts as the last one played";
    for (std::size_t i = 1; i < played.size(); ++i)
        EXPECT_NE(played[i], played[i - 1]) << "step " << i;
    EXPECT_EQ(fpc.m_FootstepSounds[0].name, played.back());
}

TEST_F(Movement, WalkingIntoALooseBodyPushesItButStandingOnOneDoesNot) {
    floor();
    // A light crate, as tall as the capsule's straight part: the push is an impulse of a tenth
    // of the walker's velocity.
    SceneObject& crate = box("Crate", {0, 0.75f, 2}, {1, 1.5f, 1});
    crate.add<RigidBody>().mass = 0.1f;
    rig();
    move(0, 1);
    steps(40);
    EXPECT_GT(crate.position().z, 2.01f) << "pushed ahead";

    SceneObject& under = box("Under", {10, 0.5f, 10}, {2, 1, 2});
    under.add<RigidBody>().mass = 1;
    move(0, 0);
    player->setPosition({10, 2.2f, 10});
    steps(60);
    Vec3 at = under.position();
    steps(60);
    EXPECT_NEAR(distance(under.position(), at), 0, 0.01f) << "stood on, not pushed";
}

}  // namespace
}  // namespace wattle::test

// The first-person look: inverted look, the aim assist's crawl, the tilt limit, the start facing.
#include <gtest/gtest.h>

#include "FirstPersonScene.h"

namespace wattle::test {
namespace {

class Look : public FirstPersonTest {
protected:
    void SetUp() override { floor(); }
    // A turkey's hit capsule straight ahead of the weapon, `distance` units away.
    void turkeyAhead(float distance) {
        SceneObject* weapon = GlobalVars::WeaponObject.get();
        SceneObject& t = world->createObject("Turkey");
        t.setTag("Enemy");
        t.setPosition(weapon->position() + weapon->forward() * distance);
        t.add<CapsuleCollider>().radius = 0.5f;
        steps(1);  // placed in the physics world
    }
};

TEST_F(Look, InvertedLookMirrorsTheTurnOnly) {
    rig();
    GlobalVars::InvertY = 1;
    look(1, 1);
    steps(1);
    EXPECT_NEAR(yaw(), -2, 1e-3) << "right on the axis turns left";
    EXPECT_NEAR(tilt(), 2, 1e-3) << "the tilt keeps its sense";
    GlobalVars::InvertY = 0;
    look(1, 0);
    steps(1);
    EXPECT_NEAR(yaw(), 0, 1e-3);
}

TEST_F(Look, AimAssistCrawlsByATenthOfADegreeOnTarget) {
    rig();
    turkeyAhead(20);
    look(5, 3);
    float y0 = yaw(), t0 = tilt();
    steps(1);
    EXPECT_NEAR(yaw() - y0, 0.1f, 1e-4);
    EXPECT_NEAR(tilt() - t0, 0.1f, 1e-4);
}

TEST_F(Look, AimAssistHoldsOnlyMovingRightAndUpAtATurkeyInClearView) {
    struct Case {
        const char* what;
        float x, y;
        bool wall;
        int assist;
        float distance;
    };
    const Case cases[] = {
        {"moving left", -5, 3, false, 1, 20},      {"moving down", 5, -3, false, 1, 20},
        {"right only", 5, 0, false, 1, 20},        {"up only", 0, 3, false, 1, 20},
        {"a wall between", 5, 3, true, 1, 20},     {"assist off", 5, 3, false, 0, 20},
        {"beyond its range", 5, 3, false, 1, 160},
    };
    for (const Case& c : cases) {
        world.reset();  // one world at a time: handles resolve in the newest
        world = std::make_unique<World>();
        input = &ActionInput::of(*world).player("Player0");
        GlobalVars::player = input;
        floor({}, 400);
        rig();
        GlobalVars::AimAssist = c.assist;
        if (c.wall) {
            SceneObject* weapon = GlobalVars::WeaponObject.get();
            box("Wall", weapon->position() + weapon->forward() * 10, {4, 4, 0.2f});
        }
        turkeyAhead(c.distance);
        look(c.x, c.y);
        float y0 = yaw(), t0 = tilt();
        steps(1);
        EXPECT_NEAR(yaw() - y0, c.x * 2, 1e-3) << c.what;
        EXPECT_NEAR(tilt() - t0, c.y * 2, 1e-3) << c.what;
    }
}

TEST_F(Look, TiltStopsAtItsLimitsHoweverLongTheAxisIsHeld) {
    rig();
    look(0, 7);
    steps(60);
    EXPECT_NEAR(tilt(), 90, 1e-2);
    look(0, -7);
    steps(120);
    EXPECT_NEAR(tilt(), -90, 1e-2);
}

TEST_F(Look, TheBodyTakesTheStartMarkersFacing) {
    SceneObject& start = world->createObject("Start");
    start.setTag("PlayerStart");
    start.setEuler({0, 135, 0});
    rig();
    EXPECT_NEAR(yaw(), 135, 1e-3);
    look(1, 0);
    steps(1);
    EXPECT_NEAR(yaw(), 137, 1e-3) << "turns go on from the start facing";
}

TEST_F(Look, EscapeFreesThePointerAndAClickCapturesItAgain) {
    rig();
    ActionInput& keys = ActionInput::of(*world);
    steps(1);
    EXPECT_TRUE(keys.pointerLocked());
    keys.setKey("escape", true);
    steps(1);
    keys.setKey("escape", false);
    steps(1);
    EXPECT_FALSE(keys.pointerLocked());
    keys.setKey("mouse_left", true);
    steps(1);
    keys.setKey("mouse_left", false);
    steps(1);
    EXPECT_TRUE(keys.pointerLocked());
}

// Escape pauses and lets the pointer go; however the pause ends (the Escape that resumes going up
// in the first frame of play again, or another way), the look takes the pointer back at once and
// offers no capture click.
TEST_F(Look, AfterAPauseThePointerIsTakenBackAtOnce) {
    rig();
    ActionInput& keys = ActionInput::of(*world);
    for (bool escapeResumes : {true, false}) {
        SCOPED_TRACE(escapeResumes ? "Escape resumes" : "the panel resumes");
        keys.setKey("escape", true);
        steps(1);
        keys.setKey("escape", false);
        steps(1);
        ASSERT_FALSE(keys.pointerLocked());
        EXPECT_TRUE(keys.pointerCaptureOffered());
        GlobalVars::Paused = true;
        steps(3);
        EXPECT_FALSE(keys.pointerCaptureOffered());
        if (escapeResumes)
            keys.setKey("escape", true);
        steps(1);
        GlobalVars::Paused = false;
        if (escapeResumes)
            keys.setKey("escape", false);
        steps(1);
        EXPECT_TRUE(keys.pointerLocked());
        EXPECT_FALSE(keys.pointerCaptureOffered());
        steps(1);
        EXPECT_TRUE(keys.pointerLocked());
    }
}

}  // namespace
}  // namespace wattle::test

// The phone in the player's hands: its gyroscope's turn into the look axes while the option is
// on and the level may move, at rest when the phone lies flat or barely moves; and a buzz for a
// hurt, a kill and a blast nearby, none with vibration off.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/input/InputDevices.h"
#include "game/GameWorld.h"
#include "game/frontend/DeviceFeel.h"
#include "game/frontend/GameSettings.h"
#include "game/state/HitTally.h"

namespace wattle::test {
namespace {

class DeviceFeel : public GameWorldTest {
protected:
    DeviceFeel() {
        GameSettings::current() = {};
        BindingSet set;
        set.player = "Player0";
        set.lookX = "Mouse X";
        set.lookY = "Mouse Y";
        InputDevices::of(*world).setDefaults(set);
        deviceTurnSource() = [this](DeviceTurn& t) {
            t = turn;
            return hasGyroscope;
        };
        buzzSink() = [this](int ms) { buzzes.push_back(ms); };
    }
    ~DeviceFeel() override {
        deviceTurnSource() = readDeviceTurn;
        buzzSink() = buzz;
        GameSettings::current() = {};
    }
    // One frame: the feel after its steps, the look axes fed at the next frame's start.
    void frameWithFeel() {
        followDeviceFeel(*world);
        frames(1);
    }
    DeviceTurn turn;
    bool hasGyroscope = true;
    std::vector<int> buzzes;
};

TEST_F(DeviceFeel, TiltingTurnsTheViewOnlyWithTheOptionOnAndTheLevelMoving) {
    startLevel("Level1");
    turn = {0.5f, 1.0f, false};  // tipped toward the player and turning left
    frameWithFeel();
    EXPECT_EQ(player->axis("Mouse X"), 0) << "off by default";

    GameSettings::current().tiltAim = true;
    GameSettings::current().tiltSensitivity = 2;
    frameWithFeel();
    frameWithFeel();
    const float dt = world->clock().unscaledDelta();
    // Degrees turned by the phone, over the look's 2 degrees a unit, times the sensitivity.
    EXPECT_NEAR(player->axis("Mouse X"), -1.0f * dt * 57.29578f / 2 * 2, 1e-3f);
    EXPECT_NEAR(player->axis("Mouse Y"), 0.5f * dt * 57.29578f / 2 * 2, 1e-3f);

    struct Still {
        const char* why;
        DeviceTurn turn;
        bool paused;
    } still[] = {
        {"lying flat", {0.5f, 1.0f, true}, false},
        {"barely moving", {0.01f, -0.02f, false}, false},
        {"paused", {0.5f, 1.0f, false}, true},
    };
    for (const Still& s : still) {
        SCOPED_TRACE(s.why);
        turn = s.turn;
        GlobalVars::Paused = s.paused;
        frameWithFeel();
        frameWithFeel();
        EXPECT_EQ(player->axis("Mouse X"), 0);
        EXPECT_EQ(player->axis("Mouse Y"), 0);
    }
    GlobalVars::Paused = false;
}

TEST_F(DeviceFeel, ABuzzForAHurtAKillAndABlastNearbyAndNoneWithVibrationOff) {
    startLevel("Level1");
    frameWithFeel();
    GlobalVars::PlayerHealth -= 10;
    frameWithFeel();
    ++HitTally::kills;
    frameWithFeel();
    Vec3 at = world->findWithTag("Player")->position();
    ++HitTally::blasts;
    HitTally::lastBlast[0] = at.x + 3;
    HitTally::lastBlast[1] = at.y;
    HitTally::lastBlast[2] = at.z;
    frameWithFeel();
    ++HitTally::blasts;
    HitTally::lastBlast[0] = at.x + 100;
    frameWithFeel();
    EXPECT_EQ(buzzes, (std::vector<int>{60, 30, 120})) << "the far blast gives none";

    GameSettings::current().vibration = false;
    GlobalVars::PlayerHealth -= 10;
    frameWithFeel();
    EXPECT_EQ(buzzes.size(), 3u);
}

}  // namespace
}  // namespace wattle::test

// The heads-up display: every label's text, the health bar's colour boundaries and the three
// on-screen buttons, read from the global record each frame.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/flow/GameController.h"
#include "game/player/HealthDisplay.h"
#include "game/player/UI_GameButtons.h"
#include "game/state/GlobalVars.h"
#include "support/TestWorld.h"

namespace wattle::test {
namespace {

class Hud : public WorldTest {
protected:
    // A label object carrying the counter registered as `counter`.
    template <class W = RichText>
    W& label(const char* counter) {
        SceneObject& o = world->createObject(counter);
        W& w = o.add<W>();
        EXPECT_NE(o.addComponent(counter), nullptr) << counter;
        return w;
    }
};

TEST_F(Hud, EveryLabelShowsItsValue) {
    RichText& ammo = label("UI_Ammo");
    RichText& clips = label("UI_Clips");
    RichText& grenades = label("UI_Grenades");
    RichText& level = label("UI_Level");
    RichText& lives = label("UI_Lives");
    RichText& score = label("UI_Score");
    RichText& turkeys = label("UI_Turkeys");
    Text& wpsLevel = label<Text>("UI_WPS_Level");

    GlobalVars::Ammo = 8;
    GlobalVars::Ammo2 = 27;
    GlobalVars::Clips = 3;
    GlobalVars::Grenades = 2;
    GlobalVars::Level = 12;
    GlobalVars::Lives = 3;
    GlobalVars::Score = 4200;
    GlobalVars::Turkeys = 7;
    GameController::UsingSecondWeapon = false;
    frames(1);
    EXPECT_EQ(ammo.text, "Ammo: 8");
    EXPECT_EQ(clips.text, "Unlimited");
    EXPECT_EQ(grenades.text, "x 2");
    EXPECT_EQ(level.text, "Level: 12");
    EXPECT_EQ(lives.text, "x 3");
    EXPECT_EQ(score.text, "Score: 4200");
    EXPECT_EQ(turkeys.text, "x 7");
    EXPECT_EQ(wpsLevel.text, "Level: 12");

    GameController::UsingSecondWeapon = true;
    GlobalVars::Lives = -1;
    GlobalVars::Paused = true;  // refreshed while paused too
    world->clock().setTimeScale(0);
    frames(1);
    EXPECT_EQ(ammo.text, "Ammo: 27");
    EXPECT_EQ(clips.text, "x 3");
    EXPECT_EQ(lives.text, "x 0") << "no lives left shows 0";
}

TEST_F(Hud, HealthBarColourFollowsItsFraction) {
    SceneObject& bar = world->createObject("Health");
    Slider& slider = bar.add<Slider>();
    slider.minValue = 0;
    SceneObject& fillObject = world->createObject("Fill");
    Image& fill = fillObject.add<Image>();
    auto& display = bar.add<HealthDisplay>();
    display.TheSlider = &slider;
    display.Fill = &fill;
    GlobalVars::PlayerHealthMax = 100;
    struct Case {
        float health;
        Color colour;
    };
    const Case cases[] = {{24, HealthDisplay::kRed},    {25, HealthDisplay::kYellow},
                          {49, HealthDisplay::kYellow}, {50, HealthDisplay::kGreen},
                          {100, HealthDisplay::kGreen}, {0, HealthDisplay::kRed}};
    for (const Case& c : cases) {
        GlobalVars::PlayerHealth = c.health;
        frames(1);
        EXPECT_EQ(slider.maxValue, 100);
        EXPECT_EQ(slider.value, c.health);
        EXPECT_EQ(fill.color, c.colour) << "health " << c.health;
    }
}

TEST_F(Hud, ButtonsShowOnlyWhenTheyCanAct) {
    SceneObject& panel = world->createObject("Buttons");
    SceneObject& reload = world->createObject("Reload");
    SceneObject& grenades = world->createObject("Grenades");
    SceneObject& swap = world->createObject("Swap");
    auto& buttons = panel.add<UI_GameButtons>();
    buttons.Reload = &reload;
    buttons.Grenades = &grenades;
    buttons.SwapWeapon = &swap;
    struct Case {
        bool second;
        int clips, grenades, secondWeapon;
        bool reload, grenade, swap;
    };
    const Case cases[] = {
        {false, 0, 2, 1, true, true, true},   // pistol in hand: reload always shows
        {true, 0, 0, 1, false, false, true},  // second gun, no clip, no grenade
        {true, 1, 1, 1, true, true, true},
        {false, 0, 0, 0, true, false, false},  // no second weapon chosen
    };
    for (const Case& c : cases) {
        GameController::UsingSecondWeapon = c.second;
        GlobalVars::Clips = c.clips;
        GlobalVars::Grenades = c.grenades;
        GlobalVars::SecondWeapon = c.secondWeapon;
        frames(1);
        EXPECT_EQ(reload.shownSelf(), c.reload);
        EXPECT_EQ(grenades.shownSelf(), c.grenade);
        EXPECT_EQ(swap.shownSelf(), c.swap);
    }
}

}  // namespace
}  // namespace wattle::test

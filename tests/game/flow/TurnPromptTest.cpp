// A level held upright on a touch screen: paused as the pause button pauses it, with the prompt
// over the pause panel; turned sideways, the prompt goes and the panel stays to resume from.
#include <gtest/gtest.h>

#include "engine/input/InputDevices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Fonts.h"
#include "game/GameWorld.h"
#include "game/flow/GameController.h"
#include "game/flow/UI_TurnPrompt.h"

namespace wattle::test {
namespace {

class TurnPrompt : public GameWorldTest {
protected:
    TurnPrompt() {
        (void)Fonts::of(*world).load({});
    }
    // The screen's shape as the window would lay it out, then one frame.
    void frameAt(int w, int h, bool touch = true) {
        Canvas& canvas = Canvas::of(*world);
        canvas.setScreen({3, 0, 0, 0, 0, touch});
        canvas.layout(*world, w, h);
        frames(1);
    }
    bool promptShown() { return world->findComponent<UI_TurnPrompt>(true)->Prompt.get()->shown(); }
    bool pauseShown() {
        return world->findComponent<GameController>(true)->PauseMenu.get()->shown();
    }
};

TEST_F(TurnPrompt, UprightPausesUnderThePromptAndSidewaysLeavesThePausePanel) {
    startLevel("Level1");
    frameAt(2532, 1170);
    EXPECT_FALSE(GlobalVars::Paused) << "sideways the level plays";
    EXPECT_FALSE(promptShown());

    frameAt(1170, 2532);
    EXPECT_TRUE(GlobalVars::Paused);
    EXPECT_TRUE(pauseShown()) << "paused as the pause button pauses it";
    EXPECT_TRUE(promptShown());
    EXPECT_EQ(logCount("Paused"), 1);
    EXPECT_EQ(logCount("Turn your phone sideways: the level waits, paused, for landscape"), 1);
    // The prompt's backdrop keeps presses off the pause panel beneath it.
    Canvas& canvas = Canvas::of(*world);
    SceneObject* resume = world->find("PauseMenu/Resume");
    for (const Interactive& i : canvas.interactive())
        if (i.object.get() == resume) {
            EXPECT_FALSE(i.enabled) << "Resume under the prompt";
        }
    frameAt(1170, 2532);
    EXPECT_EQ(logCount("Paused"), 1) << "paused once, not every frame";

    frameAt(2532, 1170);
    EXPECT_FALSE(promptShown());
    EXPECT_TRUE(GlobalVars::Paused) << "the pause panel waits for the player";
    EXPECT_TRUE(pauseShown());
    ASSERT_TRUE(world->find("PauseMenu/Resume")->get<Button>()->click());
    frameAt(2532, 1170);
    EXPECT_FALSE(GlobalVars::Paused);
}

TEST_F(TurnPrompt, ATallWindowWithoutTouchIsNoPhone) {
    startLevel("Level1");
    InputDevices::of(*world).setTouchScreen(false);
    frameAt(720, 1280, false);
    EXPECT_FALSE(GlobalVars::Paused);
    EXPECT_FALSE(promptShown());
    InputDevices::of(*world).setTouchScreen(true);
}

}  // namespace
}  // namespace wattle::test

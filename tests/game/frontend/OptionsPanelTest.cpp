// The options panel over the title screen, and the frame-rate counter.
#include "engine/render/GraphicsQuality.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/GameWorld.h"
#include "game/frontend/FPSCounter.h"
#include "game/frontend/TitleScreen.h"
#include "game/frontend/UI_GraphicOptions.h"

namespace wattle::test {
namespace {

// Each test opens the panel as a player would, through the title screen's button, after setting
// the stored options, because the panel fills its controls from GlobalVars. The slider changes the
// running quality at once, but GlobalVars and the saved preferences change only on Done. Since
// open loads the title scene again, each call gives a new panel, which matters for what is decided
// once per panel.
class OptionsPanel : public GameWorldTest {
protected:
    UI_GraphicOptions& open() {
        world->scenes().loadNow("Title");
        frames(1);
        world->findComponent<TitleScreen>()->ButtonClick_GraphicsOptions();
        frames(1);
        return *world->findComponent<UI_GraphicOptions>();
    }
    int quality() { return GraphicsQuality::of(*world).currentLevel(); }
};

TEST_F(OptionsPanel, TheSliderActsAtOnceAndDoneCommitsAndSaves) {
    GlobalVars::GraphicsQuality = 4;
    UI_GraphicOptions& o = open();
    EXPECT_EQ(o.TheSlider->value, 4);
    EXPECT_EQ(played("Click"), 1) << "the Options button only: filling the panel is silent";
    // The slider's value is cut down, not rounded: rounding 2.7 would select level 3.
    o.TheSlider->setValue(2.7f);
    EXPECT_EQ(quality(), 2) << "2.7 selects level 2";
    EXPECT_EQ(GraphicsQuality::of(*world).expensiveLevel(), 2);
    EXPECT_EQ(GlobalVars::GraphicsQuality, 4) << "not committed yet";
    EXPECT_EQ(played("Click"), 2);
    o.ShowFPS->setIsOn(true);
    EXPECT_EQ(played("Click"), 3);
    EXPECT_FALSE(GlobalVars::ShowFPS) << "the toggle takes effect on Done";
    o.ButtonClicked_Done();
    EXPECT_EQ(GlobalVars::GraphicsQuality, 2);
    EXPECT_TRUE(GlobalVars::ShowFPS);
    EXPECT_FALSE(o.object().shown());
    // The fallback of -1 is no valid level, so a setting that was not saved cannot pass for a
    // saved one.
    EXPECT_EQ(PrefStore::instance().getInt("GraphicsQuality", -1), 2);
}

TEST_F(OptionsPanel, InvertedLookShowsOnlyForOneAndIsWrittenBackAsZeroOrOne) {
    struct Case {
        int stored;
        bool shownOn;
        bool turnOn;
        int written;
    };
    // The stored value, what the toggle shows, what the player leaves it at, and what is written.
    // 2 and -1 show as off and are normalised to 0 even when the player changes nothing.
    const Case cases[] = {{0, false, false, 0},  {1, true, true, 1},  {2, false, false, 0},
                          {-1, false, false, 0}, {0, false, true, 1}, {1, true, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        GlobalVars::InvertY = c.stored;
        UI_GraphicOptions& o = open();
        EXPECT_EQ(o.InvertY->isOn, c.shownOn);
        o.InvertY->setIsOn(c.turnOn);
        o.ButtonClicked_Done();
        EXPECT_EQ(GlobalVars::InvertY, c.written);
        EXPECT_EQ(PrefStore::instance().getInt("InvertY", -9), c.written);
    }
}

TEST_F(OptionsPanel, TheControllerButtonIsDecidedAtTheFirstShowing) {
    for (int controllers : {0, 1}) {
        SCOPED_TRACE(controllers);
        player->setControllerCount(controllers);
        frames(1);
        UI_GraphicOptions& o = open();
        SceneObject& button = *o.ButtonController;
        EXPECT_EQ(button.shown(), controllers > 0);
        // The count is flipped, 0 to 1 or 1 to 0, before the same panel is closed and shown again.
        // A decision made at each showing would flip the button as well.
        player->setControllerCount(1 - controllers);
        o.ButtonClicked_Done();
        world->findComponent<TitleScreen>()->ButtonClick_GraphicsOptions();
        frames(2);
        EXPECT_EQ(button.shown(), controllers > 0) << "kept for the panel's lifetime";
    }
}

class FrameRateCounter : public GameWorldTest {
protected:
    FrameRateCounter() {
        SceneObject& o = world->createObject("FPS");
        label = &o.add<Text>();
        // Placeholder text that shows whether the counter has written to the label yet.
        label->text = "authored";
        counter = &o.add<FPSCounter>();
        GlobalVars::ShowFPS = true;
    }
    Text* label;
    FPSCounter* counter;
};

// At 60 frames a second about 30 frames fall in each half second, and twice that is 60. Doubling
// always gives an even number, and one frame more or less moves the result by two, hence the range
// of 58 to 62.
TEST_F(FrameRateCounter, ShowsTwiceTheFramesOfEachHalfSecond) {
    frames(29);
    EXPECT_EQ(label->text, "authored") << "the first half second keeps the authored text";
    frames(3);
    EXPECT_EQ(counter->currentFps() % 2, 0);
    EXPECT_GE(counter->currentFps(), 58);
    EXPECT_LE(counter->currentFps(), 62);
    EXPECT_EQ(label->text, std::to_string(counter->currentFps()) + " FPS");
    // Paused, it still measures real time.
    world->clock().setTimeScale(0);
    frames(31);
    EXPECT_GE(counter->currentFps(), 58);
}

TEST_F(FrameRateCounter, CatchesUpAfterBeingHidden) {
    frames(35);
    GlobalVars::ShowFPS = false;
    // The counter hides by disabling its label and not its object, so its own updates go on and
    // can show it again.
    frames(1);
    EXPECT_FALSE(label->enabled());
    frames(119);  // two seconds hidden, nothing counted
    GlobalVars::ShowFPS = true;
    frames(1);  // the first update takes the frames left over from before the counter hid
    // Hidden for 120 frames, the counter is about four half-second periods behind. Each update
    // closes one overdue period and moves nextPeriod on by one step, so four catch-ups are
    // expected, give or take one for where the frames fall. The first is not checked for its text
    // because leftover frames raise its figure.
    int catchUps = 1;
    for (int i = 0; i < 10; ++i) {
        double before = counter->nextPeriod();
        frames(1);
        // An unchanged nextPeriod means that no period was overdue in this frame, so the counter
        // has caught up. The limit of ten keeps the loop finite if it does not.
        if (counter->nextPeriod() == before)
            break;
        EXPECT_EQ(label->text, "2 FPS") << "one frame counted in each overdue period";
        ++catchUps;
    }
    EXPECT_GE(catchUps, 3);
    EXPECT_LE(catchUps, 5);
    EXPECT_TRUE(label->enabled());
    EXPECT_GT(counter->nextPeriod(), world->clock().realTime());
}

}  // namespace
}  // namespace wattle::test

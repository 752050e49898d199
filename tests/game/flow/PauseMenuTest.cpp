// The pause panel's three buttons in a real level scene.
#include "engine/ui/Button.h"
#include "game/GameWorld.h"
#include "game/flow/UI_PauseMenu.h"

namespace wattle::test {
namespace {

// The constructor loads a level and pauses it, so each test begins with the panel open and time
// stopped. Buttons are pressed through their own click, and the results are read from the pause
// flag, the clock, the log and the sounds played. The panel is looked up with hidden objects
// included, because it must still be found after Resume hides it.
class PausePanel : public GameWorldTest {
protected:
    PausePanel() {
        startLevel("Level1");
        tap("Pause");
    }
    SceneObject& panel() { return world->findComponent<UI_PauseMenu>(true)->object(); }
    SceneObject& options() { return *world->findComponent<UI_PauseMenu>(true)->GraphicsSettings; }
    bool click(const char* button) {
        return world->find(std::string("PauseMenu/") + button)->get<Button>()->click();
    }
};

TEST_F(PausePanel, ResumeLeavesTheSameStateAsThePauseAction) {
    ASSERT_TRUE(GlobalVars::Paused);
    ASSERT_TRUE(panel().shown());
    EXPECT_FALSE(options().shown()) << "hidden at set-up";
    ASSERT_TRUE(click("Resume"));
    EXPECT_FALSE(GlobalVars::Paused);
    EXPECT_FLOAT_EQ(world->clock().timeScale(), 1);
    EXPECT_FALSE(panel().shown());
    EXPECT_EQ(played("Click"), 1);
    EXPECT_EQ(logCount("Game Resumed"), 1);
    // Time runs again: the next pause toggles from a clear state.
    tap("Pause");
    // The pause action toggles, so a flag left set by Resume would make this tap resume instead of
    // pause.
    EXPECT_TRUE(GlobalVars::Paused);
}

TEST_F(PausePanel, QuitLeavesForTheTitleWithTimeRunning) {
    // Distinctive values, to show that quitting does not reset the game's progress.
    GlobalVars::Level = 6;
    GlobalVars::Lives = 1;
    GlobalVars::Score = 1234;
    ASSERT_TRUE(click("Quit"));
    EXPECT_EQ(logCount("Game Quit"), 1);
    EXPECT_EQ(played("Click"), 1);
    // The scene change is seen after a frame has run, not inside the click.
    frames(1);
    EXPECT_EQ(scene(), "Title");
    EXPECT_FLOAT_EQ(world->clock().timeScale(), 1);
    EXPECT_FALSE(GlobalVars::Paused);
    EXPECT_EQ(GlobalVars::Level, 6);
    EXPECT_EQ(GlobalVars::Lives, 1);
    EXPECT_EQ(GlobalVars::Score, 1234);
}

TEST_F(PausePanel, TheOptionsOpenOverThePanelAndCloseBackToIt) {
    ASSERT_TRUE(click("Options"));
    EXPECT_EQ(logCount("Graphics Options Clicked"), 1);
    EXPECT_TRUE(options().shown());
    EXPECT_EQ(played("Click"), 1);
    frames(5);
    options().setShown(false);  // as the options panel's Done does
    frames(5);
    EXPECT_TRUE(panel().shown());
    EXPECT_TRUE(GlobalVars::Paused);
    EXPECT_FLOAT_EQ(world->clock().timeScale(), 0);
}

}  // namespace
}  // namespace wattle::test

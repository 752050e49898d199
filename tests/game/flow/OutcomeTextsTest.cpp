// What a level tells the player at its end: the caption over the red screen during the death
// timer (lives left, or game over with the final score and whether it beat the best score the
// game began with) and the level-complete panel's result, the bonus part by part.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/GameWorld.h"
#include "game/flow/GameController.h"
#include "game/flow/UI_DeathCaption.h"
#include "game/flow/UI_LevelComplete.h"

namespace wattle::test {
namespace {

class OutcomeTexts : public GameWorldTest {
protected:
    UI_DeathCaption& caption() { return *world->findComponent<UI_DeathCaption>(true); }
    const std::string& text(const ComponentRef<Text>& label) { return label.get()->text; }
    bool shown(const ObjectRef& o) { return o.get() && o.get()->shown(); }
};

TEST_F(OutcomeTexts, TheDeathCaptionSaysWhatTheDeathLeft) {
    struct Case {
        const char* what;
        int livesBefore;
        int best;        // the best score as the game begins
        int scoreAdded;  // points made during the game, before the death
        const char* headline;
        const char* detail;
        bool newBest;
    } cases[] = {
        {"the first death", 3, 5000, 400, "You died", "Lives left: 2", false},
        {"the last life lost", 1, 5000, 400, "You died", "Lives left: 0", false},
        {"game over below the best", 0, 5000, 400, "Game over", "Final score: 400", false},
        {"game over above the best", 0, 300, 400, "Game over", "Final score: 400", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GlobalVars::Score = 0;
        GlobalVars::HighScore = c.best;
        // A game begins: its first level with every life.
        GlobalVars::Level = 1;
        GlobalVars::Lives = 3;
        startLevel("Level1");
        GlobalVars::IncScore(c.scoreAdded);
        GlobalVars::Lives = c.livesBefore;
        frames(1);
        EXPECT_FALSE(shown(caption().Caption)) << "nothing before the death";

        GlobalVars::PlayerHealth = 0;
        frames(2);
        ASSERT_TRUE(shown(caption().Caption));
        EXPECT_EQ(text(caption().Headline), c.headline);
        EXPECT_EQ(text(caption().Detail), c.detail);
        EXPECT_EQ(shown(caption().NewBest.get()->object()), c.newBest);
        // The rules stand: the wait is still two seconds and game over still leads to "Title".
        frames(120);
        EXPECT_EQ(scene(), c.livesBefore > 0 ? "WeaponSelect" : "Title");
    }
}

TEST_F(OutcomeTexts, TheLevelCompletePanelShowsTheLevelsScoreEachBonusAndTheTotal) {
    GlobalVars::SecondWeapon = GameController::WPN_MP5;
    GlobalVars::Score = 1000;
    startLevel("GameMarkers");
    for (const char* tag : {"MedKit", "Ammo"})
        for (SceneObject* kit : world->findAllWithTag(tag)) world->destroy(*kit);
    frames(1);
    GlobalVars::IncScore(250);  // the turkeys of this level
    GlobalVars::PlayerHealth = 64.5f;
    GlobalVars::Ammo2 = 12;
    GlobalVars::Turkeys = 0;
    frames(1);
    UI_LevelComplete& panel = *world->findComponent<UI_LevelComplete>(true);
    ASSERT_TRUE(panel.showing());
    EXPECT_EQ(text(panel.LevelScore), "Level score: 250");
    EXPECT_EQ(text(panel.HealthBonus), "Health bonus: 322");
    EXPECT_EQ(text(panel.AmmoBonus), "Ammunition bonus: 120");
    EXPECT_EQ(text(panel.KitsBonus), "Kits left bonus: 0");
    EXPECT_EQ(text(panel.Total), "Score: 1692");
    EXPECT_EQ(GlobalVars::Score, 1692);
}

}  // namespace
}  // namespace wattle::test

// The global record: start values, the score rule, the move gate, and the four saved settings
// going through the preference file.
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/TypeRegistry.h"
#include "game/GameWorld.h"

namespace wattle::test {
namespace {

// GlobalVars is static and would carry values from one step to the next, so tests use restart() to
// tell what was saved from what was only in memory.
class GlobalVarsTest : public GameWorldTest {
protected:
    // What a program start does to the record: every field back to its start value, the
    // preference file read again, then the splash screen's Load.
    void restart() {
        // The order matters: the reset comes first so that Load can put stored values over the
        // defaults, and the store is opened again so that Load sees the file and not values still
        // held in memory.
        TypeRegistry::instance().resetStatics();
        PrefStore::instance().open(prefsPath.string());
        GlobalVars::Load();
    }
    nlohmann::json fileOnDisk() const {
        std::ifstream in(prefsPath);
        // With exceptions switched off, a missing or broken file gives a discarded value and not a
        // throw; the caller's is_object() check then fails with a clear message.
        return nlohmann::json::parse(in, nullptr, false);
    }
};

TEST_F(GlobalVarsTest, LoadOnAnEmptyStoreKeepsTheDefaults) {
    // All four differ from their defaults, so a field that restart() failed to put back would
    // show.
    GlobalVars::HighScore = 7;
    GlobalVars::GraphicsQuality = 5;
    GlobalVars::AimAssist = 0;
    GlobalVars::InvertY = 1;
    restart();
    EXPECT_EQ(GlobalVars::HighScore, 5000);
    EXPECT_EQ(GlobalVars::GraphicsQuality, 2);
    EXPECT_EQ(GlobalVars::AimAssist, 1);
    EXPECT_EQ(GlobalVars::InvertY, 0);
}

TEST_F(GlobalVarsTest, SaveWritesTheFourKeysToDiskBeforeItReturns) {
    GlobalVars::HighScore = 6123;
    GlobalVars::GraphicsQuality = 4;
    GlobalVars::AimAssist = 0;
    GlobalVars::InvertY = 1;
    GlobalVars::Save();
    // Read before any restart, so the data must already be on disk when Save returns.
    nlohmann::json doc = fileOnDisk();
    ASSERT_TRUE(doc.is_object()) << "no preference file after Save";
    // Comparing the whole object also fails on a fifth key, not just on a wrong or absent one.
    EXPECT_EQ(doc,
              (nlohmann::json{
                  {"HighScore", 6123}, {"GraphicsQuality", 4}, {"AimAssist", 0}, {"InvertY", 1}}));
    restart();
    EXPECT_EQ(GlobalVars::HighScore, 6123);
    EXPECT_EQ(GlobalVars::GraphicsQuality, 4);
    EXPECT_EQ(GlobalVars::AimAssist, 0);
    EXPECT_EQ(GlobalVars::InvertY, 1);
}

TEST_F(GlobalVarsTest, ANewHighScoreSurvivesARestartOnlyAfterASave) {
    GlobalVars::IncScore(5200);
    EXPECT_EQ(GlobalVars::HighScore, 5200);
    restart();
    EXPECT_EQ(GlobalVars::HighScore, 5000) << "kept without a Save";

    // The restart put Score back to 0, so this gives 5300 and not 5200 + 5300.
    GlobalVars::IncScore(5300);
    GlobalVars::Save();
    GlobalVars::ShowFPS = true;  // not a saved setting
    restart();
    EXPECT_EQ(GlobalVars::HighScore, 5300);
    EXPECT_EQ(GlobalVars::Score, 0);
    EXPECT_FALSE(GlobalVars::ShowFPS);
}

TEST_F(GlobalVarsTest, IncScoreRaisesTheHighScoreOnlyWhenPassed) {
    // 4990 + 10 only equals the best of 5000 and leaves it alone, while 4990 + 11 = 5001 passes
    // it. A negative amount lowers the score but not the best.
    struct Case {
        int score, amount, score2, high;
    } cases[] = {
        {4990, 10, 5000, 5000},  // equal to the best: unchanged
        {4990, 11, 5001, 5001},
        {100, -50, 50, 5000},
    };
    for (const Case& c : cases) {
        GlobalVars::Score = c.score;
        // Set for each case, or the 5001 reached in the second would carry over into the third.
        GlobalVars::HighScore = 5000;
        GlobalVars::IncScore(c.amount);
        EXPECT_EQ(GlobalVars::Score, c.score2) << c.score << " + " << c.amount;
        EXPECT_EQ(GlobalVars::HighScore, c.high) << c.score << " + " << c.amount;
    }
}

TEST_F(GlobalVarsTest, CanMoveNeedsTurkeysLeftHealthAndNoPause) {
    // Each refusing case fails exactly one of the three conditions, so none can hide behind
    // another. Health of 0.01 still allows moving: the limit is above 0, not a whole point.
    struct Case {
        int turkeys;
        float health;
        bool paused, canMove;
    } cases[] = {
        {1, 100, false, true},   {0, 100, false, false}, {3, 0, false, false},
        {3, 0.01f, false, true}, {3, 50, true, false},
    };
    for (const Case& c : cases) {
        GlobalVars::Turkeys = c.turkeys;
        GlobalVars::PlayerHealth = c.health;
        GlobalVars::Paused = c.paused;
        EXPECT_EQ(GlobalVars::CanMove(), c.canMove)
            << c.turkeys << " turkeys, health " << c.health << ", paused " << c.paused;
    }
}

}  // namespace
}  // namespace wattle::test

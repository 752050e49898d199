// Values at their limits: the score saturates at the 32-bit bounds instead of wrapping, and a
// graphics quality out of range is kept as stored while the host clamps the level it uses.
#include <climits>
#include <fstream>

#include "engine/render/GraphicsQuality.h"
#include "game/GameWorld.h"

namespace wattle::test {
namespace {

class Limits : public GameWorldTest {};

TEST_F(Limits, IncScoreSaturatesAtTheIntegerLimits) {
    struct Case {
        int score, high, amount;
        int wantScore, wantHigh;
    };
    const Case cases[] = {
        {4900, 5000, 100, 5000, 5000},  // exactly the high score: unchanged
        {4900, 5000, 101, 5001, 5001},
        {INT_MAX - 50, 5000, 100, INT_MAX, INT_MAX},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {INT_MIN + 50, 5000, -100, INT_MIN, 5000},
        {-10, 5000, INT_MAX, INT_MAX - 10, INT_MAX - 10},
    };
    for (const Case& c : cases) {
        GlobalVars::Score = c.score;
        GlobalVars::HighScore = c.high;
        GlobalVars::IncScore(c.amount);
        EXPECT_EQ(GlobalVars::Score, c.wantScore) << c.score << " + " << c.amount;
        EXPECT_EQ(GlobalVars::HighScore, c.wantHigh) << c.score << " + " << c.amount;
    }
}

TEST_F(Limits, AQualityOutOfRangeIsKeptAsStoredAndClampedWhereItIsUsed) {
    GraphicsQuality& quality = GraphicsQuality::of(*world);
    const struct {
        int stored, used;
    } cases[] = {{99, quality.levelCount() - 1}, {-7, 0}, {INT_MIN, 0}};
    for (auto c : cases) {
        std::ofstream(prefsPath) << "{\"GraphicsQuality\": " << c.stored << "}";
        ASSERT_TRUE(PrefStore::instance().open(prefsPath.string()));
        GlobalVars::Load();
        startLevel("Level1");
        EXPECT_EQ(quality.currentLevel(), c.used) << c.stored;
        EXPECT_EQ(GlobalVars::GraphicsQuality, c.stored);
        GlobalVars::Save();
        ASSERT_TRUE(PrefStore::instance().open(prefsPath.string()));
        EXPECT_EQ(PrefStore::instance().getInt("GraphicsQuality"), c.stored) << "kept as stored";
    }
}

}  // namespace
}  // namespace wattle::test

// Values at their limits: the score saturates at the 32-bit bounds instead of wrapping, and
// stored settings out of range are clamped as they are loaded.
#include <climits>
#include <fstream>
#include <string>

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

// An edited preference file cannot carry a quality the renderer lacks into the level or back
// into the next save: it is clamped as it is loaded. The look settings load as stored (only 1
// is on), so a stored 2 is not read as on.
TEST_F(Limits, StoredValuesOutOfRangeAreClampedOnLoadAndSavedClamped) {
    GraphicsQuality& quality = GraphicsQuality::of(*world);
    const int top = quality.levelCount() - 1;
    const struct {
        const char* key;
        int stored, loaded;
        int* field;
    } cases[] = {
        {"GraphicsQuality", 99, top, &GlobalVars::GraphicsQuality},
        {"GraphicsQuality", -7, 0, &GlobalVars::GraphicsQuality},
        {"GraphicsQuality", INT_MIN, 0, &GlobalVars::GraphicsQuality},
        {"GraphicsQuality", top, top, &GlobalVars::GraphicsQuality},
        {"AimAssist", -7, -7, &GlobalVars::AimAssist},
        {"AimAssist", 1, 1, &GlobalVars::AimAssist},
        {"AimAssist", 2, 2, &GlobalVars::AimAssist},
        {"InvertY", INT_MAX, INT_MAX, &GlobalVars::InvertY},
        {"InvertY", 2, 2, &GlobalVars::InvertY},
        {"HighScore", -5, 0, &GlobalVars::HighScore},
        {"HighScore", INT_MAX, INT_MAX, &GlobalVars::HighScore},
    };
    for (auto c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
        std::ofstream(prefsPath) << "{\"" << c.key << "\": " << c.stored << "}";
        ASSERT_TRUE(PrefStore::instance().open(prefsPath.string()));
        GlobalVars::Load();
        EXPECT_EQ(*c.field, c.loaded);
        if (c.field == &GlobalVars::GraphicsQuality) {
            startLevel("Level1");
            EXPECT_EQ(quality.currentLevel(), c.loaded);
        }
        GlobalVars::Save();
        ASSERT_TRUE(PrefStore::instance().open(prefsPath.string()));
        EXPECT_EQ(PrefStore::instance().getInt(c.key), c.loaded) << "saved as loaded";
    }
}

}  // namespace
}  // namespace wattle::test

// The autoplay bot in the real program, headless: it wins the first level from the first scene
// through the inputs and buttons alone, and its attract mode leaves the player's record and
// files as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/PrefStore.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/bot/Autoplay.h"
#include "game/bot/FrameCost.h"
#include "game/frontend/GameSettings.h"
#include "game/state/GlobalVars.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace wattle::test {
namespace {

namespace fs = std::filesystem;

class AutoplayTest : public ::testing::Test {
protected:
    AutoplayTest() {
        Log::setStderr(false);
        options.headless = true;
        options.seed = 7;
        options.prefs = (dir / "prefs.json").string();
    }
    ~AutoplayTest() override { Log::setStderr(true); }
    TempDir temp_{"wattle-bot"};
    fs::path dir = temp_.path();
    AppOptions options;
    std::ostringstream out;
};

TEST_F(AutoplayTest, WinsTheFirstLevelFromTheFirstSceneAndSavesNothing) {
    options.bot = true;
    options.botLevels = 1;
    App app(options, out);
    ASSERT_TRUE(app.start());
    // Data pack and splash take 10.7 s, title and weapon selection 3 s; a minute in all is ample.
    constexpr int kFrameBound = 60 * 60;
    int n = 0;
    while (n < kFrameBound && app.frame()) ++n;
    ASSERT_TRUE(app.quitRequested()) << "not done after " << n << " frames:\n" << out.str();
    EXPECT_EQ(app.exitStatus(), kExitOk) << out.str();
    EXPECT_NE(out.str().find("level 1  layout 1  scene Level1  turkeys 4  "), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("totals  levels 1  game overs 0  turkeys 4  "), std::string::npos)
        << out.str();
    EXPECT_FALSE(fs::exists(options.prefs)) << "the level's save went to a file";
    EXPECT_FALSE(fs::exists(dir / "settings.json"));
}

TEST_F(AutoplayTest, AttractModeStartsOnAnIdleTitleAndPutsTheRecordBackUntouched) {
    {
        std::ofstream(options.prefs)
            << R"({"HighScore": 1500, "GraphicsQuality": 1, "AimAssist": 0, "InvertY": 1})";
    }
    GameSettings mine;
    mine.masterVolume = 0.5f;
    ASSERT_TRUE(saveGameSettings((dir / "settings.json").string(), mine));

    options.scene = "Title";
    App app(options, out);
    ASSERT_TRUE(app.start());
    GlobalVars::Score = 300;
    FrameDriverRequest windowed;  // a windowed game without script: the attract mode watches
    windowed.out = &out;
    Autoplay bot(app.world(), windowed);
    auto frame = [&] {
        bot.beforeStep(app.world());
        ASSERT_TRUE(app.frame());
        bot.afterStep(app.world(), 0);
    };
    frame();  // the title saves the record as it opens: the player's own save
    const std::string prefsBefore = slurp(options.prefs);
    const std::string settingsBefore = slurp(dir / "settings.json");
    for (int i = 0; i < 59 * 60; ++i) frame();
    EXPECT_FALSE(bot.playing()) << "not before a minute";
    for (int i = 0; i < 2 * 60; ++i) frame();
    ASSERT_TRUE(bot.playing());
    EXPECT_EQ(GlobalVars::InvertY, 1) << "it plays with the player's look settings";
    auto caption = [&]() -> std::string {
        SceneObject* o = app.world().find("Demo Caption");
        return o && o->shown() && o->get<Text>() ? o->get<Text>()->text : "";
    };
    EXPECT_EQ(caption(), "Demo: press any key");

    // It plays (with inverted look) until the first level is won; the level's save reaches no file.
    for (int i = 0; i < 60 * 60 && bot.levelsWon() == 0; ++i) frame();
    ASSERT_EQ(bot.levelsWon(), 1) << out.str();
    EXPECT_EQ(caption(), "Demo: press any key") << "it stays through the scenes";
    EXPECT_GT(GlobalVars::HighScore, 1500);
    // A change of settings while it plays is the scratch copy's too.
    GlobalVars::GraphicsQuality = 4;
    GameSettings::current().masterVolume = 0.1f;
    EXPECT_EQ(slurp(options.prefs), prefsBefore);
    EXPECT_EQ(slurp(dir / "settings.json"), settingsBefore);
    EXPECT_FALSE(fs::exists(dir / "bindings.json"));

    // A real input hands the game back: the record as it was, and the title again.
    EXPECT_TRUE(bot.deviceInput(app.world()));
    EXPECT_FALSE(bot.playing());
    EXPECT_EQ(GlobalVars::Score, 300);
    EXPECT_EQ(GlobalVars::HighScore, 1500);
    EXPECT_EQ(GlobalVars::GraphicsQuality, 1);
    EXPECT_EQ(GlobalVars::AimAssist, 0);
    EXPECT_EQ(GlobalVars::InvertY, 1);
    EXPECT_EQ(GameSettings::current(), mine);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(app.world().scenes().activeScene(), "Title");
    EXPECT_EQ(caption(), "") << "the game is the player's again";
    EXPECT_EQ(PrefStore::instance().path(), options.prefs);
    EXPECT_EQ(PrefStore::instance().getInt("HighScore"), 1500);
    EXPECT_FALSE(bot.deviceInput(app.world())) << "on the title an input is the player's";
}

TEST(FrameCost, QuantilesAreNearestRankWithinOnePercent) {
    FrameCost cost;
    EXPECT_EQ(cost.quantile(0.5), 0);
    for (int i = 1; i <= 100; ++i) cost.add(i * 1e-4);  // 0.1 .. 10 ms
    struct Case {
        double q, want;
    } cases[] = {{0.5, 5e-3}, {0.99, 9.9e-3}, {1.0, 1e-2}, {0.0, 1e-4}};
    for (const Case& c : cases) EXPECT_NEAR(cost.quantile(c.q), c.want, c.want * 0.011) << c.q;
    cost.add(1e-9);  // below the first bucket
    cost.add(100);   // above the last
    EXPECT_EQ(cost.count(), 102u);
    EXPECT_LT(cost.quantile(0), 1.1e-6);
    EXPECT_GT(cost.quantile(1), 9.0);
}

}  // namespace
}  // namespace wattle::test

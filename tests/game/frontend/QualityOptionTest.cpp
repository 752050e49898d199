// A graphics quality given on the command line stands for the whole run: against the saved one
// the title screen and the levels apply, and against the settings a demo recorded. The saved
// setting itself is kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/render/GraphicsQuality.h"
#include "engine/render/Terrain.h"
#include "support/TempDir.h"

namespace wattle::test {
namespace {

namespace fs = std::filesystem;

class QualityOption : public ::testing::Test {
protected:
    QualityOption() {
        Log::setStderr(false);
        std::ofstream(prefs()) << "{\"GraphicsQuality\": 1}";
    }
    ~QualityOption() override {
        Log::setFile("");
        Log::setStderr(true);
    }
    std::string prefs() const { return (dir / "prefs.json").string(); }
    std::string file(const std::string& name) const { return (dir / name).string(); }
    AppOptions options(int quality) const {
        AppOptions o;
        o.headless = true;
        o.scene = "Title";
        o.prefs = prefs();
        o.quality = quality;
        return o;
    }
    TempDir temp_{"wattle-quality-option"};
    fs::path dir = temp_.path();
};

TEST_F(QualityOption, StandsAgainstTheTitleScreenTheLevelsAndADemo) {
    std::ofstream(file("play.txt")) << "frames 5\nset LoadedLevel 1\nscene Level1\nframes 5\n";
    struct Case {
        const char* name;
        int quality;  // on the command line; -1 for none
        int expected;
    };
    for (const Case& c : {Case{"none given: the saved level", -1, 1},
                          Case{"given: that level", 0, 0}, Case{"given: that level", 3, 3}}) {
        SCOPED_TRACE(c.name);
        std::ostringstream out;
        AppOptions o = options(c.quality);
        o.exec = file("play.txt");
        o.record = file("run.demo");
        App app(o, out);
        ASSERT_EQ(app.run(), 0) << out.str();
        EXPECT_EQ(GraphicsQuality::of(app.world()).currentLevel(), c.expected);
        EXPECT_EQ(GraphicsQuality::of(app.world()).expensiveLevel(), c.expected);
    }
    // The demo recorded the saved setting (1); a timed playback at 2 runs at 2 and still ends
    // in the recorded state.
    std::ostringstream out;
    AppOptions o = options(2);
    o.scene.clear();
    o.timedemo = true;
    o.play = file("run.demo");
    App app(o, out);
    EXPECT_EQ(app.run(), 0) << out.str();
    EXPECT_EQ(GraphicsQuality::of(app.world()).currentLevel(), 2);

    std::ifstream in(prefs());
    std::string saved((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(saved.find("\"GraphicsQuality\": 1"), std::string::npos) << saved;
}

// The level given is the whole quality: the grass's reach follows it as the shadows do.
TEST_F(QualityOption, IsTheWholeQualityGrassToo) {
    std::ofstream(file("level.txt")) << "set LoadedLevel 1\nscene Level1\nframes 5\n";
    for (auto [quality, reach] : {std::pair{-1, 20.0f}, {0, 0.0f}, {4, 80.0f}}) {
        SCOPED_TRACE(quality);
        std::ostringstream out;
        AppOptions o = options(quality);
        o.exec = file("level.txt");
        App app(o, out);
        ASSERT_EQ(app.run(), 0) << out.str();
        Terrain* terrain = app.world().firstActive<Terrain>();
        ASSERT_NE(terrain, nullptr);
        EXPECT_FLOAT_EQ(terrain->detailObjectDistance, reach);
    }
}

// Done on the options under a level given on the command line saves the player's own level,
// not the one of this run.
TEST_F(QualityOption, IsNeverSavedByTheOptions) {
    std::ofstream(file("options.txt")) << "frames 2\ncall TitleScreen.ButtonClick_GraphicsOptions\n"
                                          "frames 1\ncall UI_GraphicOptions.ButtonClicked_Done\n"
                                          "frames 1\n";
    std::ostringstream out;
    AppOptions o = options(4);
    o.exec = file("options.txt");
    App app(o, out);
    ASSERT_EQ(app.run(), 0) << out.str();
    EXPECT_EQ(GraphicsQuality::of(app.world()).currentLevel(), 4);
    std::ifstream in(prefs());
    std::string saved((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(saved.find("\"GraphicsQuality\": 1"), std::string::npos) << saved;
}

}  // namespace
}  // namespace wattle::test

// Bad recipes: each names the field at fault and why, and its clip stays silent with one log
// line; a clip no recipe provides is one log line naming it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/audio/SoundBank.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/core/Log.h"
#include "support/TempDir.h"

namespace wattle::test {
namespace {

namespace fs = std::filesystem;

// Feeds faulty recipes to the parser and faulty folders to a sound bank, and checks that each
// mistake is reported in words that lead to it. In the table part, parseSoundRecipe must refuse a
// row's text, name the field exactly and give a reason containing the row's words. In the folder
// part, recipes are written to a temporary folder and asked for by clip name. The lines are then
// read from the shared log, which the fixture empties first so that they can be counted and
// addressed by position.
struct BadRecipe {
    const char* json;
    const char* field;
    const char* why;  // a part of the reason
};

// The members of one valid layer without their braces, to be set between "[{" and "}]". A tenth of
// a second makes 4410 samples, which the tests below count.
const char* kLayer = R"("source": "sine", "seconds": 0.1)";

class BadRecipes : public ::testing::TestWithParam<BadRecipe> {};

TEST_P(BadRecipes, NameTheFieldAndWhy) {
    SoundRecipe r;
    std::string field, why;
    EXPECT_FALSE(parseSoundRecipe(GetParam().json, r, field, why));
    EXPECT_EQ(field, GetParam().field);
    EXPECT_NE(why.find(GetParam().why), std::string::npos) << why;
}

// Paths count from zero, so layers[1] is the second layer; the first one there is valid, to show
// that the index is right. A fault of the whole text is filed under "(recipe)". Attack and release
// of 0.08 and 0.05 are fine alone but add up to 0.13 of 0.1 seconds, so the envelope as a whole is
// named.
INSTANTIATE_TEST_SUITE_P(
    Recipes, BadRecipes,
    ::testing::Values(
        BadRecipe{R"({"layers": [)", "(recipe)", "not valid JSON"},
        BadRecipe{R"([1, 2])", "(recipe)", "must be an object"},
        BadRecipe{R"({})", "layers", "is missing"},
        BadRecipe{R"({"layers": []})", "layers", "1 to 16 entries"},
        BadRecipe{R"({"volume": 1, "layers": [{"source": "sine", "seconds": 0.1}]})", "volume",
                  "not a recipe field"},
        BadRecipe{R"({"loudness": 20, "layers": [{"source": "sine", "seconds": 0.1}]})", "loudness",
                  "from -30 to 6"},
        BadRecipe{R"({"layers": [{"source": "kazoo", "seconds": 0.1}]})", "layers[0].source",
                  "one of sine, square, saw, triangle, white, pink"},
        BadRecipe{R"({"layers": [{"source": "sine"}]})", "layers[0].seconds", "is missing"},
        BadRecipe{R"({"layers": [{"source": "sine", "seconds": 9}]})", "layers[0].seconds",
                  "from 0.005 to 5"},
        BadRecipe{R"({"layers": [{"source": "sine", "seconds": 0.1, "frequency": "high"}]})",
                  "layers[0].frequency", "must be a number"},
        BadRecipe{R"({"layers": [{"source": "white", "seconds": 0.1, "frequency": 300}]})",
                  "layers[0].frequency", "not to noise"},
        BadRecipe{R"({"layers": [{"source": "sine", "seconds": 0.1},
                                 {"source": "sine", "seconds": 0.1, "vibrato": {"speed": 3}}]})",
                  "layers[1].vibrato.speed", "not a recipe field"},
        BadRecipe{R"({"layers": [{"source": "sine", "seconds": 0.1,
                                  "envelope": {"attack": 0.08, "release": 0.05}}]})",
                  "layers[0].envelope", "do not fit in 0.1 seconds"},
        BadRecipe{R"({"layers": [{"source": "sine", "seconds": 0.1,
                                  "filters": [{"type": "lowpass", "cutoff": 5}]}]})",
                  "layers[0].filters[0].cutoff", "from 20 to 20000"},
        BadRecipe{R"({"layers": [{"source": "sine", "seconds": 0.1,
                                  "filters": [{"type": "formant", "cutoff": 500}]}]})",
                  "layers[0].filters[0].type", "formant takes formants"},
        BadRecipe{R"({"layers": [{"source": "sine", "seconds": 0.1, "filters": [{"type":
                      "formant", "formants": [{"frequency": 700, "q": 0}]}]}]})",
                  "layers[0].filters[0].formants[0].q", "from 0.5 to 50"}));

class SoundFolder : public ::testing::Test {
protected:
    SoundFolder() {
        Log::setStderr(false);
        Log::clear();
        bank.setFolder(dir);
    }
    ~SoundFolder() override { Log::setStderr(true); }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir / (name + ".json")) << text;
    }
    TempDir temp_{"wattle-sounds"};
    fs::path dir = temp_.path();
    SoundBank bank;
};

TEST_F(SoundFolder, ABadRecipeIsOneLineNamingFileAndFieldAndItsClipIsSilent) {
    write("Honk", R"({"layers": [{"source": "sine", "seconds": 0.1, "gain": -1}]})");
    EXPECT_EQ(bank.sound("Honk"), nullptr);
    // The second request must fail as quietly as a remembered one: still no sound, and no second
    // line in the log.
    EXPECT_EQ(bank.sound("Honk"), nullptr);
    ASSERT_EQ(Log::lines().size(), 1u);
    const std::string& line = Log::lines()[0];
    EXPECT_NE(line.find((dir / "Honk.json").string() + ": layers[0].gain must be a number"),
              std::string::npos)
        << line;
}

TEST_F(SoundFolder, AMissingClipIsOneLineNamingItAndOthersStillSound) {
    write("Beep", std::string(R"({"layers": [{)") + kLayer + "}]}");
    EXPECT_FALSE(bank.check("Quack"));
    EXPECT_FALSE(bank.check("Quack"));
    EXPECT_FALSE(bank.check("../sounds/Beep"));  // never a path out of the folder
    ASSERT_NE(bank.sound("Beep"), nullptr);
    // 0.1 seconds at 44100 samples a second.
    EXPECT_EQ(bank.sound("Beep")->samples.size(), std::size_t(4410));
    // Three failed checks but two lines, because asking for "Quack" again adds none.
    ASSERT_EQ(Log::lines().size(), 2u);
    EXPECT_NE(Log::lines()[0].find("Sound clip \"Quack\": no recipe"), std::string::npos);
    EXPECT_NE(Log::lines()[1].find("Sound clip \"../sounds/Beep\": no recipe"), std::string::npos);
}

TEST_F(SoundFolder, RenderingWritesAWaveFileOrFailsWithItsLine) {
    write("Beep", std::string(R"({"layers": [{)") + kLayer + "}]}");
    fs::path wav = dir / "beep.wav";
    EXPECT_EQ(renderSoundFile(dir, "Beep", wav.string()), 0);
    EXPECT_EQ(fs::file_size(wav), 44u + 2 * 4410);
    EXPECT_EQ(renderSoundFile(dir, "Quack", (dir / "q.wav").string()), 2);
    EXPECT_FALSE(fs::exists(dir / "q.wav"));
    EXPECT_EQ(renderSoundFile(dir, "Beep", (dir / "no" / "such" / "x.wav").string()), 2);
    const std::string cannot =
        "--render-sound: " + (dir / "no" / "such" / "x.wav").string() + ": cannot be written (";
    EXPECT_TRUE(std::any_of(Log::lines().begin(), Log::lines().end(),
                            [&](const std::string& l) { return l.starts_with(cannot); }))
        << Log::lines().back();
}

}  // namespace
}  // namespace wattle::test

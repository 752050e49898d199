// Every clip of the game rendered from its recipe, measured like a listener's meter would: length,
// peak, clipping, DC offset, loudness and silent ends; and a few recipes whose sound is known.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/SoundBank.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

namespace wattle::test {
namespace {

namespace fs = std::filesystem;

// Renders the game's recipes and measures the samples, with no sound device involved. The recipe
// folder itself supplies the list of tests, so a new file there is measured without a change here.
// Further tests compare clips made by a bank's workers with clips made on demand, and check a
// fixed list of clip names against the folder. The last part renders small recipes written in
// place and judges them by how often the signal changes sign.
const fs::path kSounds = fs::path(WATTLE_ASSETS_DIR) / "sounds";

std::vector<std::string> recipeNames() {
    std::vector<std::string> names;
    for (const auto& f : fs::directory_iterator(kSounds))
        if (f.path().extension() == ".json")
            names.push_back(f.path().stem().string());
    // A directory is listed in no particular order; sorting keeps the order of the tests the same
    // everywhere.
    std::sort(names.begin(), names.end());
    return names;
}

class EveryRecipe : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryRecipe, RendersCleanAtItsLoudness) {
    Result<SoundRecipe> loaded = loadSoundRecipe((kSounds / (GetParam() + ".json")).string());
    ASSERT_TRUE(loaded) << loaded.error();
    SoundRecipe recipe = *loaded;
    std::vector<std::int16_t> s = synthesise(recipe, 7);

    long expected = std::lround(recipe.seconds() * kSampleRate);
    EXPECT_NEAR(static_cast<long>(s.size()), expected, 1);
    EXPECT_GE(recipe.seconds(), 0.02f);
    EXPECT_LE(recipe.seconds(), 2.0f);

    int peak = 0;
    double sum = 0;
    for (std::int16_t v : s) {
        peak = std::max(peak, std::abs(int(v)));
        sum += v;
    }
    EXPECT_LE(peak, std::lround(kPeakCeiling * 32767) + 1) << "peak above the ceiling";
    EXPECT_LT(peak, 32767) << "clipped";
    EXPECT_LT(std::fabs(sum / s.size()) / 32768, 0.002) << "DC offset";
    EXPECT_NEAR(loudnessDb(s), kLoudnessTarget + recipe.loudness, 1.0);
    EXPECT_LT(std::abs(int(s.front())), 100);
    EXPECT_LT(std::abs(int(s.back())), 100);
}

// The clip's name becomes the test's name, and GoogleTest accepts only letters, digits and
// underscores there, so recipe files must be named accordingly.
INSTANTIATE_TEST_SUITE_P(Sounds, EveryRecipe, ::testing::ValuesIn(recipeNames()),
                         [](const auto& info) { return info.param; });

// The start hands the bank's clips to worker threads; what they make must be the very samples a
// clip synthesised on its own first use has, whether a play waits for a worker or comes after.
TEST(GameClips, ClipsMadeByTheWorkersAreTheSameAsThoseMadeOnFirstUse) {
    Log::setStderr(false);
    SoundBank onFirstUse, loaded;
    onFirstUse.setFolder(kSounds);
    loaded.setFolder(kSounds);
    loaded.loadAll();
    std::vector<std::string> names = recipeNames();
    // With no names the loop below would pass without comparing anything.
    ASSERT_FALSE(names.empty());
    // Asked for at once, the first clips are likely still being made: those plays wait.
    for (const std::string& name : names) {
        std::shared_ptr<const Sound> a = loaded.sound(name), b = onFirstUse.sound(name);
        ASSERT_TRUE(a && b) << name;
        EXPECT_EQ(a->name, name);
        // Compared inside EXPECT_TRUE so that a failure prints the clip's name and not thousands
        // of samples.
        EXPECT_TRUE(a->samples == b->samples) << name << ": the samples differ";
        // The pointers are compared here: a second request must return the same object, not an
        // equal copy.
        EXPECT_EQ(loaded.sound(name), a) << name << ": made once and kept";
    }
    loaded.loadAll();  // nothing left to make: no worker starts
    loaded.finishLoading();
    Log::setStderr(true);
}

// The clip names the game's components play: each must have a working recipe.
TEST(GameClips, EveryNamedClipHasARecipe) {
    const char* clips[] = {"PistolShot",
                           "MP5Shot",
                           "MAC10Shot",
                           "ScarShot",
                           "AK74Shot",
                           "RemingtonShot",
                           "SVDShot",
                           "PistolReload",
                           "RifleReload",
                           "ShotgunReload",
                           "EmptyClick",
                           "KnifeThrow",
                           "KnifeHit",
                           "GrenadeThrow",
                           "GrenadeBounce",
                           "Explosion",
                           "HitGround",
                           "HitWood",
                           "HitFlesh",
                           "TurkeyGobble",
                           "TurkeyCry1",
                           "TurkeyCry2",
                           "TurkeyCry3",
                           "TurkeyAttack",
                           "TurkeyDeath",
                           "SmallTurkeyCry1",
                           "SmallTurkeyCry2",
                           "SmallTurkeyCry3",
                           "SmallTurkeyDeath",
                           "SpitTurkeyCry1",
                           "SpitTurkeyCry2",
                           "SpitTurkeyCry3",
                           "SpitTurkeyDeath",
                           "Spit",
                           "SpitSplash",
                           "GoreSplat",
                           "Footstep1",
                           "Footstep2",
                           "Footstep3",
                           "Footstep4",
                           "WoodStep1",
                           "WoodStep2",
                           "WoodStep3",
                           "WoodStep4",
                           "Land",
                           "PlayerHurt",
                           "PlayerDeath",
                           "PickupHealth",
                           "PickupAmmo",
                           "Click",
                           "LevelComplete",
                           "SplashWhoosh"};
    Log::setStderr(false);
    // The test ends by asking for an empty log, so earlier lines have to go first.
    Log::clear();
    SoundBank bank;
    bank.setFolder(kSounds);
    for (const char* c : clips) EXPECT_TRUE(bank.check(c)) << c;
    // The message is evaluated only when the check fails, and then there is a first line to show.
    EXPECT_TRUE(Log::lines().empty()) << Log::lines().front();
    Log::setStderr(true);
}

// Zero crossings per second over a stretch, halved: the frequency of a tone, the brightness of a
// noise.
double crossingRate(const std::vector<std::int16_t>& s, double from, double to) {
    std::size_t a = std::size_t(from * kSampleRate), b = std::size_t(to * kSampleRate);
    // A tone crosses zero twice in each period: 440 Hz over 0.3 seconds gives about 264 crossings,
    // and 264 / (2 x 0.3) is 440. Zero counts as positive, so a sample resting on it is not
    // counted twice. The stretch should lie inside the sound, because the division uses its full
    // length even if the samples run out.
    int n = 0;
    for (std::size_t i = a + 1; i < b && i < s.size(); ++i)
        if ((s[i - 1] < 0) != (s[i] < 0))
            ++n;
    return n / (2 * (to - from));
}

std::vector<std::int16_t> render(const std::string& json) {
    SoundRecipe r;
    std::string field, why;
    EXPECT_TRUE(parseSoundRecipe(json, r, field, why)) << field << " " << why;
    return synthesise(r);
}

TEST(Synthesis, OscillatorsSweepsDelaysAndFiltersSoundAsWritten) {
    // Level throughout except for 10 ms at either end, so the measurements are not disturbed by a
    // fading signal. It has no comma of its own; the text before it supplies one.
    const std::string env =
        R"("envelope": {"attack": 0.01, "decay": 0, "sustain": 1, "release": 0.01})";
    auto tone = render(R"({"layers": [{"source": "sine", "seconds": 0.5, "frequency": 440, )" +
                       env + "}]}");
    EXPECT_NEAR(crossingRate(tone, 0.1, 0.4), 440, 8);

    auto sweep = render(
        R"({"layers": [{"source": "square", "seconds": 1, "frequency": 200, "sweepTo": 800, )" +
        env + "}]}");
    // The expected values fit a sweep by equal ratios. From 200 to 800 is a factor of 4, so the
    // middle of the first tenth is near 200 x 4^0.05, about 214, and the middle of the last tenth
    // near 746.
    EXPECT_NEAR(crossingRate(sweep, 0.0, 0.1), 215, 25);
    EXPECT_NEAR(crossingRate(sweep, 0.9, 1.0), 750, 60);

    auto late =
        render(R"({"layers": [{"source": "white", "seconds": 0.2, "delay": 0.3, )" + env + "}]}");
    // The delay counts towards the length: 0.3 + 0.2 seconds.
    ASSERT_EQ(late.size(), std::size_t(0.5 * kSampleRate));
    // Looks at the first 0.29 seconds, stopping just short of the noise that starts at 0.3.
    EXPECT_TRUE(std::all_of(late.begin(), late.begin() + kSampleRate * 29 / 100,
                            [](std::int16_t v) { return std::abs(int(v)) < 40; }));

    // The filter text follows the envelope, so it has to begin with a comma; an empty one gives
    // the plain noise that the others are measured against.
    auto noise = [&](const std::string& filter) {
        return crossingRate(
            render(R"({"layers": [{"source": "white", "seconds": 0.5, )" + env + filter + "}]}"),
            0.05, 0.45);
    };
    double open = noise(""), dull = noise(R"(, "filters": [{"type": "lowpass", "cutoff": 400}])"),
           bright = noise(R"(, "filters": [{"type": "highpass", "cutoff": 8000}])");
    // Noise has no frequency to expect, so the filtered versions are judged only in relation to
    // the unfiltered one.
    EXPECT_LT(dull, open / 4);
    EXPECT_GT(bright, open);
}

}  // namespace
}  // namespace wattle::test

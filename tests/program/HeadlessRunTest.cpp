// The program itself, run headless: exit statuses and the one error line for bad input.
#include <gmock/gmock.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/TempDir.h"

namespace wattle::test {
namespace {

namespace fs = std::filesystem;

struct RunResult {
    // Exit status of the program, or -1 when the wait status shows no normal exit, so such a run
    // matches neither the 0 nor the 2 the tests expect.
    int status;
    std::string err;
};

RunResult run(const std::string& args) {
    TempDir temp("wattle-run-err");
    fs::path errFile = temp / "stderr.txt";
    std::string cmd =
        std::string(WATTLE_BINARY) + " " + args + " 2>" + errFile.string() + " >/dev/null";
    int raw = std::system(cmd.c_str());
    std::ifstream in(errFile);
    std::string err((std::istreambuf_iterator<char>(in)), {});
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, err};
}

class HeadlessRun : public ::testing::Test {
protected:
    HeadlessRun() { prefs = (dir / "prefs.json").string(); }
    TempDir temp_{"wattle-run"};
    fs::path dir = temp_.path();
    std::string prefs;
};

TEST_F(HeadlessRun, RunsTheFirstSceneForSomeFramesAndExitsZero) {
    RunResult r = run("--headless --frames 10 --prefs " + prefs);
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(HeadlessRun, BadInputGivesOneErrorLineAndStatusTwo) {
    const std::string fixtures = WATTLE_FIXTURES_DIR;
    struct Case {
        std::string args;
        std::string line;
    };
    const Case cases[] = {
        {"--scene NoSuchScene", "unknown scene \"NoSuchScene\""},
        {"--assets " + fixtures + " --scene CoreBroken",
         "CoreBroken.json: object \"A\", field \"type\": unknown component type \"Bound\""},
        {"--assets " + fixtures + " --scene CoreBadJson",
         "CoreBadJson.json: malformed JSON: parse error at line 2"},
        {"--seed many", "Could not convert: --seed = many"},
    };
    for (const Case& c : cases) {
        RunResult r = run("--headless --frames 5 --prefs " + prefs + " " + c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_THAT(r.err, ::testing::HasSubstr(c.line)) << c.args;
        // Counting newlines catches both extra output and a last line without its line end, which
        // the substring check would let through.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

// Values the option library would take: a NaN clock, a run that never ends, a folder for a
// script (which ran nothing and exited 0) or for the preferences (which moved the folder aside).
TEST_F(HeadlessRun, OptionValuesOutOfTheirRangeAreRefused) {
    fs::create_directories(dir / "folder");
    std::string folder = (dir / "folder").string();
    struct Case {
        std::string args;
        std::string line;
    };
    // Each case carries its own --prefs, because the last one passes the folder there in place of
    // the usual file.
    const Case cases[] = {
        {"--frame-delta nan --frames 2 --prefs " + prefs,
         "--frame-delta: Value nan is not a finite"},
        {"--frame-delta inf --frames 2 --prefs " + prefs, "is not a finite number"},
        {"--frames -5 --prefs " + prefs, "--frames"},
        {"--exec " + folder + " --prefs " + prefs, "cannot read the script (it is a folder, not a file)"},
        {"--frames 2 --prefs " + folder, "is a folder, not a file"},
    };
    for (const Case& c : cases) {
        RunResult r = run("--headless " + c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_THAT(r.err, ::testing::HasSubstr(c.line)) << c.args;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    EXPECT_TRUE(fs::is_directory(folder)) << "never moved";
    // The suffix is the one under which a damaged preference file is set aside, so its absence
    // shows the folder was not treated as one.
    EXPECT_FALSE(fs::exists(folder + ".damaged"));
}

// The saved settings are read before the first scene, whichever it is, so a level entered
// directly plays with them and a Save there keeps them.
TEST_F(HeadlessRun, ALevelEnteredDirectlyKeepsTheSavedSettings) {
    {
        // The inner block closes the stream, which flushes the text to disk before the program
        // starts and reads it.
        std::ofstream out(prefs);
        out << R"({"HighScore": 9000, "GraphicsQuality": 0, "AimAssist": 0, "InvertY": 1})";
    }
    std::string script = (dir / "script.txt").string();
    {
        std::ofstream out(script);
        // The expect lines check the values as loaded in the level; the Save after them writes the
        // file that is read back below.
        out << "expect HighScore == 9000\nexpect GraphicsQuality == 0\nexpect AimAssist == 0\n"
               "expect InvertY == 1\ncall GlobalVars.Save\n";
    }
    RunResult r = run("--headless --scene Level1 --prefs " + prefs + " --exec " + script);
    EXPECT_EQ(r.status, 0) << r.err;
    std::ifstream in(prefs);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    for (const char* kept :
         {"\"HighScore\": 9000", "\"GraphicsQuality\": 0", "\"AimAssist\": 0", "\"InvertY\": 1"})
        EXPECT_THAT(text, ::testing::HasSubstr(kept));
}

TEST_F(HeadlessRun, ADamagedPreferenceFileNeverStopsTheGame) {
    {
        std::ofstream out(prefs);
        out << "{ not json";
    }
    RunResult r = run("--headless --frames 3 --prefs " + prefs);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, ::testing::HasSubstr("kept as " + prefs + ".damaged"));
    std::ifstream kept(prefs + ".damaged");
    // Compares the whole content, so the set-aside copy must match the damaged text exactly.
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), {}), "{ not json");
}

}  // namespace
}  // namespace wattle::test

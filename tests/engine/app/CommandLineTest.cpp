// The program run with a script: what goes to stdout and stderr, exit statuses, repeatability,
// and screenshots of a windowed run.
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace wattle::test {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

class CommandLine : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return (dir / name).string(); }
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(path(name)) << text;
        return path(name);
    }
    struct Result {
        int status;
        std::string out, err;
    };
    Result run(const std::string& args, const std::string& prefix = "") const {
        std::string cmd = prefix + std::string(WATTLE_BINARY) + " " + args + " --prefs " +
                          path("prefs.json") + " >" + path("out") + " 2>" + path("err");
        int raw = std::system(cmd.c_str());
        return {exitStatus(raw), slurp(path("out")), slurp(path("err"))};
    }
    std::string fixtures(const std::string& script) const {
        return "--headless --assets " + std::string(WATTLE_FIXTURES_DIR) +
               " --scene ConsoleRoom --exec " + script;
    }
    TempDir temp_{"wattle-cli"};
    fs::path dir = temp_.path();
};

TEST_F(CommandLine, PrintsToStdoutAndErrorsToStderr) {
    std::string script = write("ok.txt", "set Level 3\nget Level\ntext Text\nframes 2\n");
    Result r = run(fixtures(script));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Level = 3\ntext Text = \"Welcome\"\n");

    script = write("bad.txt", "set Level 3\nexpect Level == 3\nshot\n");
    r = run(fixtures(script));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, script + ":3: unknown command shot\n");

    script = write("fails.txt", "set Level 3\nget Level\nexpect Level >= 4\nget Level\n");
    r = run(fixtures(script));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "Level = 3\n");
    EXPECT_EQ(r.err, script + ":3: expected Level >= 4, got 3\n");

    r = run(fixtures(path("missing.txt")));
    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.err, HasSubstr("missing.txt: cannot read the script"));
}

TEST_F(CommandLine, AScriptThatCannotRunLeavesThePreferencesAlone) {
    std::ofstream(path("prefs.json")) << "{\"HighScore\": 77}";
    std::string script =
        write("save.txt", "set HighScore 9000\ncall GlobalVars.Save\nexpect Nope == 1\n");
    Result r = run(fixtures(script));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, script + ":3: unknown field \"Nope\" of GlobalVars\n");
    EXPECT_EQ(slurp(path("prefs.json")), "{\"HighScore\": 77}");
}

TEST_F(CommandLine, TheSameSeedAndScriptGiveTheSameOutput) {
    std::string script = write("same.txt", "press Fire\nseconds 0.5\nteleport Crate\ndump\n");
    Result a = run(fixtures(script) + " --seed 5");
    Result b = run(fixtures(script) + " --seed 5");
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    // Two equal outputs could both be wrong, so the frame number pins how far the run got as well.
    EXPECT_THAT(a.out, HasSubstr("\"frame\":31"));
}

TEST_F(CommandLine, OptionsThatCannotGoTogether) {
    std::string script = write("s.txt", "frames 1\n");
    // The names a and b stand for no real files. Status 2 also covers a script that cannot be
    // read, so the message is checked for the word that marks a conflict.
    const std::string cases[] = {"--headless --frames 3 --exec " + script,
                                 "--headless --record a --play b",
                                 "--headless --play a --timedemo b"};
    for (const std::string& args : cases) {
        Result r = run(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_THAT(r.err, HasSubstr("excludes")) << args;
    }
}

TEST_F(CommandLine, ScreenshotsNeedAWindow) {
    std::string script = write("shot.txt", "frames 1\nscreenshot " + path("shot.png") + "\n");
    Result r = run(fixtures(script));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, script + ":2: screenshot needs a windowed run\n");
    EXPECT_FALSE(fs::exists(path("shot.png")));

    // The headless half has been checked by now; without a virtual display only the windowed half
    // is skipped.
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    std::string windowed =
        "--assets " + std::string(WATTLE_FIXTURES_DIR) + " --scene ConsoleRoom --exec " + script;
    // The system's GL driver and D-Bus leak a little at exit, outside our code; a sanitizer build
    // would report them as ours.
    r = run(windowed, "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' ");
    if (r.err.find("Cannot open a window") != std::string::npos)
        GTEST_SKIP() << r.err;
    ASSERT_EQ(r.status, 0) << r.err;
    std::string png = slurp(path("shot.png"));
    // The size fields below take up bytes 16 to 23, so a shorter file must stop the test here.
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // PNG stores its numbers high byte first. 720 ends in the bytes 02 D0, which is 2 * 256 + 208;
    // without the unsigned cast a signed char would make D0 negative and spoil the result.
    auto be32 = [&](std::size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) |
               (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) |
               static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(be32(16), 1280u);  // the window's size, from the header chunk
    EXPECT_EQ(be32(20), 720u);
}

}  // namespace
}  // namespace wattle::test

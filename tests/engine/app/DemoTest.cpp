// Demos: a recorded session plays back to the same state, on its own copy of the preferences;
// a timed playback prints its one line; a damaged or foreign file is refused with its reason.
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "ConsoleProbe.h"
#include "engine/app/App.h"
#include "engine/app/Demo.h"
#include "engine/console/StateDump.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/TempDir.h"

namespace wattle::test {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

// The probes' own state, so the dump shows what input and random numbers did to them.
const bool probeSection = registerDumpSection("consoleProbes", [](World& w) {
    // The dumps are compared as text, so the keys keep the order in which they are written here
    // instead of being sorted.
    nlohmann::ordered_json a = nlohmann::ordered_json::array();
    for (ConsoleProbe* p : w.findComponents<ConsoleProbe>(true))
        a.push_back(
            {{"name", p->Name}, {"health", p->Health}, {"count", p->Count}, {"trace", p->trace}});
    return a;
});

class Demos : public ::testing::Test {
protected:
    Demos() { Log::setStderr(false); }
    ~Demos() override {
        Log::setFile("");
        Log::setStderr(true);
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(path(name), std::ios::binary) << text;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }

    struct Result {
        int status;
        std::string out;
        std::string log;
    };
    Result run(AppOptions o) const {
        o.headless = true;
        o.assets = WATTLE_FIXTURES_DIR;
        if (o.prefs.empty())
            o.prefs = path("prefs.json");
        std::size_t first = Log::lines().size();
        std::ostringstream out;
        int status;
        {
            App app(o, out);
            status = app.run();
        }
        std::string log;
        for (std::size_t i = first; i < Log::lines().size(); ++i) log += Log::lines()[i] + "\n";
        return {status, out.str(), log};
    }
    // Records a session of every kind of input and console change.
    Result record() const {
        write("prefs-a.json", "{\"AimAssist\": 0, \"HighScore\": 123}");
        write("record.txt",
              "call GlobalVars.Load\n"
              "press Fire\n"
              "frames 3\n"
              "release Fire\n"
              "frames 1\n"
              "tap Fire\n"
              "axis Move 0.25\n"
              "key space down\n"
              "frames 2\n"
              "set Level 4\n"
              "call ConsoleProbe.Bump\n"
              "send Enemy Grenade 5\n"
              "teleport Crate\n"
              "aim Enemy\n"
              "set HighScore 9999\n"
              "call GlobalVars.Save\n"
              "scene ConsoleHall\n"
              "scene ConsoleProbeRoom\n"
              "tap Fire\n"
              "seconds 0.25\n"
              "seed 99\n"
              "tap Fire\n"
              "key space up\n"
              "frames 1\n"
              "set ConsoleProbe.Count 7\n"  // after the last frame: still part of the end state
              "dump " +
                  path("a.json") + "\n");
        AppOptions o;
        o.scene = "ConsoleProbeRoom";
        o.exec = path("record.txt");
        o.record = path("demo.wdm");
        o.prefs = path("prefs-a.json");
        return run(o);
    }
    Result play(bool timed = false) const {
        write("after.txt", "dump " + path("b.json") + "\n");
        AppOptions o;
        o.play = path("demo.wdm");
        o.timedemo = timed;
        o.exec = path("after.txt");
        o.prefs = path("prefs-b.json");
        return run(o);
    }
    TempDir temp_{"wattle-demo"};
    fs::path dir = temp_.path();
};

TEST_F(Demos, PlaybackEndsInTheRecordedState) {
    Result r = record();
    // The log is shown on failure, and the test stops here, since without a recording there is
    // nothing to play.
    ASSERT_EQ(r.status, 0) << r.log;
    write("prefs-b.json", "{\"AimAssist\": 1}");
    Result p = play();
    ASSERT_EQ(p.status, 0) << p.log;
    EXPECT_EQ(read("b.json"), read("a.json"));

    // Parsing also rules out that the two dumps agree only because both are missing: an empty text
    // makes parse throw.
    nlohmann::json state = nlohmann::json::parse(read("a.json"));
    EXPECT_EQ(state["globals"]["AimAssist"], 0);  // loaded from the recorded preferences
    EXPECT_EQ(state["globals"]["Level"], 4);
    EXPECT_EQ(state["consoleProbes"][0]["count"], 7);
    // Only a loss of health is asked for, not an amount, because the amount depends on the random
    // numbers.
    EXPECT_LT(state["consoleProbes"][0]["health"], 100.0);

    // The recording saved its own preferences; the playback left the player's alone.
    EXPECT_THAT(read("prefs-a.json"), HasSubstr("9999"));
    // The recorded GlobalVars.Save runs again in the playback. Comparing the whole text shows that
    // this save did not reach the player's file.
    EXPECT_EQ(read("prefs-b.json"), "{\"AimAssist\": 1}");
}

TEST_F(Demos, APlaybackThatDivergesSaysSo) {
    ASSERT_EQ(record().status, 0);
    // The same input with another seed: the shots cost other amounts of health.
    std::string demo = read("demo.wdm");
    std::size_t seed = demo.find("\"seed\":1");
    // replace() throws on npos, so a header written differently should fail here with a plain
    // message.
    ASSERT_NE(seed, std::string::npos);
    // Old and new text are both 8 characters long, so only the digit changes and the rest of the
    // demo stays as recorded.
    demo.replace(seed, 8, "\"seed\":2");
    write("demo.wdm", demo);
    Result p = play();
    // Status 1 means the demo played through but ended differently; a demo that is refused gives
    // 2.
    EXPECT_EQ(p.status, 1);
    EXPECT_THAT(p.log,
                HasSubstr("demo.wdm: the playback ended in another state than the recording"));
}

TEST_F(Demos, TimedPlaybackPrintsOneLine) {
    ASSERT_EQ(record().status, 0);
    Result p = play(true);
    ASSERT_EQ(p.status, 0) << p.log;
    std::string demo = read("demo.wdm");
    // One line a frame, besides the format line, the header and the end line.
    int frames = static_cast<int>(std::count(demo.begin(), demo.end(), '\n')) - 3;
    std::smatch m;
    // regex_match must cover the entire output, so a second line or a stray word fails the test.
    // The first group captures the frame count; the escaped brackets near the end are literal.
    ASSERT_TRUE(
        std::regex_match(p.out, m,
                         std::regex("(\\d+) frames, \\d+\\.\\d{3} s, \\d+\\.\\d fps, median "
                                    "\\d+\\.\\d{3} ms, 99th percentile \\d+\\.\\d{3} ms, longest "
                                    "\\d+\\.\\d{3} ms \\(frame \\d+\\)\n")))
        << p.out;
    EXPECT_EQ(std::stoi(m[1]), frames);
}

TEST_F(Demos, DamagedOrForeignFilesAreRefused) {
    const std::string head =
        "WATTLE-DEMO 1\n{\"seed\":1,\"scene\":\"ConsoleProbeRoom\",\"prefs\":null}\n";
    const std::string frame = "{\"dt\":0.01666666753590107}\n";
    const std::string end = "{\"end\":2,\"state\":\"0000000000000000\"}\n";
    struct Case {
        std::string text;
        int status;
        std::string reason;
    };
    const Case cases[] = {
        // Well formed: it plays, and the made-up end state does not match.
        {head + frame + frame + end, 1, "the playback ended in another state than the recording"},
        {"", 2, "demo.wdm: not a Wattle demo (the file is empty)"},
        {"hello\n", 2, "demo.wdm: not a Wattle demo (it does not start with \"WATTLE-DEMO 1\")"},
        {std::string("\x89PNG\r\n\x1a\n\0\0", 10), 2, "not a Wattle demo"},
        {"WATTLE-DEMO 2\n" + head.substr(14) + end, 2,
         "demo.wdm:1: a demo of format \"2\"; this build plays format 1"},
        {"WATTLE-DEMO 1\n", 2, "demo.wdm: damaged demo: no header after the first line"},
        {"WATTLE-DEMO 1\n{\"seed\":-1,\"scene\":\"ConsoleProbeRoom\"}\n" + end, 2,
         "demo.wdm:2: damaged demo header"},
        {"WATTLE-DEMO 1\n{\"seed\":1}\n" + end, 2, "demo.wdm:2: damaged demo header"},
        {head + "{\"dt\":0.016\n" + end, 2, "demo.wdm:3: damaged demo: not a frame record"},
        {head + "{\"in\":[]}\n" + end, 2, "demo.wdm:3: damaged demo: a frame needs \"dt\""},
        {head + "{\"dt\":-1}\n" + end, 2, "demo.wdm:3: damaged demo: a frame needs \"dt\""},
        {head + frame + "{\"dt\":0.1,\"in\":[[\"joystick\",1]]}\n" + end, 2,
         "demo.wdm:4: damaged demo: an input event of unknown kind \"joystick\""},
        {head + "{\"dt\":0.1,\"in\":[[\"action\",\"Player0\",\"Fire\",2]]}\n" + frame + end, 2,
         "demo.wdm:3: damaged demo: a damaged \"action\" event"},
        {head + "{\"dt\":0.1,\"in\":[[\"key\",\"hyper\",1]]}\n" + frame + end, 2,
         "damaged \"key\" event"},
        {head + "{\"dt\":0.1,\"in\":{\"a\":1}}\n" + frame + end, 2,
         "\"in\" is not a list of events"},
        {head + frame + frame, 2,
         "demo.wdm: damaged demo: it stops after 2 frames without its end line"},
        {head + frame + end, 2,
         "demo.wdm:4: damaged demo: the end line counts 2 frames but the file holds 1"},
        {head + frame + frame + end + "{\"dt\":0.1}\n", 2,
         "demo.wdm:6: damaged demo: text after its end line"},
        {"WATTLE-DEMO 1\n{\"seed\":1,\"scene\":\"Nowhere\"}\n" + frame + frame + end, 2,
         "unknown scene \"Nowhere\""},
        {head + "{\"dt\":0.1,\"in\":[[\"console\",\"set Nope 1\"]]}\n" + frame + end, 2,
         "demo.wdm: frame 1: the recorded \"set Nope 1\" did not run: unknown field \"Nope\""},
    };
    for (const Case& c : cases) {
        write("demo.wdm", c.text);
        AppOptions o;
        o.play = path("demo.wdm");
        Result r = run(o);
        EXPECT_EQ(r.status, c.status) << c.text;
        EXPECT_THAT(r.log, HasSubstr(c.reason)) << c.text;
    }
    fs::remove(path("demo.wdm"));
    AppOptions o;
    o.play = path("demo.wdm");
    Result r = run(o);
    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.log, HasSubstr("demo.wdm: cannot read the demo (it does not exist)"));
}

// A demo file may come from anyone: it acts only inside the game. Commands that would read or
// write files, print or run frames of their own are refused with the line; a recorded quit ends
// the playback cleanly; long lines are cut in the error.
// A demo's memory follows what it holds: one past its frames or its events is refused, naming
// the line where it went past, and one at them is read.
TEST(DemoLimits, FramesAndEventsPastTheirCapsAreRefused) {
    const std::string header = "WATTLE-DEMO 1\n{\"prefs\":null,\"scene\":\"Room\",\"seed\":1}\n";
    auto repeated = [](const std::string& piece, std::size_t n) {
        std::string s;
        s.reserve(piece.size() * n);
        for (std::size_t i = 0; i < n; ++i) s += piece;
        return s;
    };
    auto demoOf = [&](const std::string& frameLine, std::size_t frames) {
        return header + repeated(frameLine, frames) + "{\"end\":" + std::to_string(frames) +
               ",\"state\":\"0\"}\n";
    };
    const std::size_t perLine = 20000;  // events of one frame, within a line's values
    const std::string eventsLine = "{\"dt\":0.016,\"in\":[" +
                                   repeated(R"(["key","r",1],)", perLine - 1) +
                                   R"(["key","r",1]]})" + "\n";
    const struct {
        const char* what;
        std::string text;
        std::string error;  // empty: read
    } cases[] = {
        {"frames at the cap", demoOf("{\"dt\":0.016}\n", kMaxDemoFrames), ""},
        {"one frame past it", demoOf("{\"dt\":0.016}\n", kMaxDemoFrames + 1),
         "x.wdm:" + std::to_string(kMaxDemoFrames + 3) +
             ": the demo holds more than 1296000 frames"},
        {"events at the cap", demoOf(eventsLine, kMaxDemoEvents / perLine), ""},
        {"events past it", demoOf(eventsLine, kMaxDemoEvents / perLine + 1),
         "x.wdm:" + std::to_string(kMaxDemoEvents / perLine + 3) +
             ": the demo holds more than 1000000 events"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Result<Demo> demo = parseDemo(std::string_view(c.text), "x.wdm");
        EXPECT_EQ(demo.ok(), c.error.empty()) << demo.error();
        if (!c.error.empty()) {
            EXPECT_THAT(demo.error(), ::testing::StartsWith(c.error));
        }
    }
}

TEST_F(Demos, ADemoCannotActOutsideTheGame) {
    const std::string head =
        "WATTLE-DEMO 1\n{\"seed\":1,\"scene\":\"ConsoleProbeRoom\",\"prefs\":null}\n";
    const std::string frame = "{\"dt\":0.01666666753590107}\n";
    const std::string end = "{\"end\":2,\"state\":\"0000000000000000\"}\n";
    auto with = [&](const std::string& line) {
        return head + "{\"dt\":0.1,\"in\":[[\"console\"," + nlohmann::json(line).dump() + "]]}\n" +
               frame + end;
    };
    const std::string longLine = "teleport " + std::string(501, 'T');
    struct Case {
        std::string text;
        int status;
        std::string reason;
    } cases[] = {
        {with("dump " + path("out.json")), 2, "demo.wdm:3: damaged demo: the console line \"dump"},
        {with("screenshot " + path("shot.png")), 2, "does not belong in a demo"},
        {with("frames 100000"), 2, "does not belong in a demo"},
        {with("expect Level == 1"), 2, "does not belong in a demo"},
        {with("exec other.txt"), 2,
         "demo.wdm:3: damaged demo: the console line \"exec other.txt\" cannot be read"},
        {with(longLine), 2, "...\" (510 characters) did not run"},
        {with("quit"), 0,
         "demo.wdm: the demo quits at frame 1 of 2, before its end; its end state is not "
         "compared"},
    };
    for (const Case& c : cases) {
        write("demo.wdm", c.text);
        AppOptions o;
        o.play = path("demo.wdm");
        Result r = run(o);
        EXPECT_EQ(r.status, c.status) << c.text;
        EXPECT_THAT(r.log, HasSubstr(c.reason)) << c.text;
        EXPECT_LT(r.log.size(), 400u) << "an echoed line is cut: " << r.log;
        EXPECT_FALSE(fs::exists(path("out.json")));
        EXPECT_FALSE(fs::exists(path("shot.png")));
    }
}

// A quit in the middle ends the playback there: said in one line, the end state (never reached)
// not compared, and a timed playback still gives its figures for the frames played.
TEST_F(Demos, AQuitBeforeTheEndIsReportedAndATimedPlaybackStillCounts) {
    const std::string frame = "{\"dt\":0.01666666753590107}\n";
    write("demo.wdm",
          "WATTLE-DEMO 1\n{\"seed\":1,\"scene\":\"ConsoleProbeRoom\",\"prefs\":null}\n" + frame +
              frame + "{\"dt\":0.1,\"in\":[[\"console\",\"quit\"]]}\n" + frame + frame +
              "{\"end\":5,\"state\":\"0000000000000000\"}\n");
    for (bool timed : {false, true}) {
        SCOPED_TRACE(timed ? "timed" : "played");
        AppOptions o;
        o.play = path("demo.wdm");
        o.timedemo = timed;
        Result r = run(o);
        EXPECT_EQ(r.status, 0) << r.log;
        EXPECT_THAT(r.log, HasSubstr("demo.wdm: the demo quits at frame 3 of 5, before its end"));
        EXPECT_THAT(r.log, ::testing::Not(HasSubstr("another state")));
        if (timed) {
            EXPECT_THAT(r.out, ::testing::ContainsRegex("^2 frames, [0-9.]+ s, [0-9.]+ fps"));
        } else {
            EXPECT_EQ(r.out, "");
        }
    }
}

// The playback's preferences live in memory: nothing is left in the temporary folder for a
// killed playback to leave behind. The temporary folder is one of this test's own while it
// plays, so nothing another program puts in the shared one counts.
TEST_F(Demos, PlaybackUsesNoScratchFiles) {
    const fs::path scratch = dir / "tmp";
    fs::create_directories(scratch);
    const char* was = std::getenv("TMPDIR");
    const std::string tmpdirBefore = was ? was : "";
    ::setenv("TMPDIR", scratch.c_str(), 1);
    write("demo.wdm",
          "WATTLE-DEMO "
          "1\n{\"seed\":1,\"scene\":\"ConsoleProbeRoom\",\"prefs\":\"{\\\"HighScore\\\": 1}\"}\n"
          "{\"dt\":0.1,\"in\":[[\"console\",\"call "
          "GlobalVars.Save\"]]}\n{\"end\":1,\"state\":\"0\"}\n");
    write("prefs.json", "{\"HighScore\": 5}");
    AppOptions o;
    o.play = path("demo.wdm");
    Result r = run(o);
    if (was)
        ::setenv("TMPDIR", tmpdirBefore.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    EXPECT_EQ(r.status, 1) << r.log;  // the made-up end state differs; it played through
    EXPECT_TRUE(fs::is_empty(scratch));
    EXPECT_EQ(read("prefs.json"), "{\"HighScore\": 5}") << "the player's own file untouched";
}

}  // namespace
}  // namespace wattle::test

// The pointer in a level under a virtual display, driven by real X events: after a pause the
// look comes back at once, the click that captures the pointer again fires nothing, and losing
// the window's focus (held Fire, a reload under way) leaves nothing stuck. The game's state is
// read through its own console, typed in at the start and at the end of each session.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace wattle::test {
namespace {

namespace fs = std::filesystem;

struct State {
    float yaw = 0;
    int ammo = -1;
    bool paused = true;
    double time = -1;  // game seconds since the start
    float timeScale = -1;
};

State readState(const fs::path& dump) {
    nlohmann::json j = nlohmann::json::parse(slurp(dump), nullptr, false);
    State s;
    if (j.is_object() && j.contains("player") && j.contains("globals")) {
        s.yaw = j["player"]["yaw"].get<float>();
        s.ammo = j["globals"]["Ammo"].get<int>();
        s.paused = j["globals"]["Paused"].get<bool>();
        s.time = j.value("time", -1.0);
        s.timeScale = j.value("timeScale", -1.0f);
    }
    return s;
}

// Ten small steps of the mouse to the right, as a hand gives them: 15 degrees of turn while the
// look has the pointer.
constexpr const char* kTurn =
    "for i in 1 2 3 4 5 6 7 8 9 10; do xdotool mousemove_relative -- 15 0; sleep 0.05; done\n";

class WindowedPointer : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system(
                "command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1"))
            GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    }

    // Runs Level1 in a window, types `dump` into the console before and after `body` (shell
    // lines with $w, the game's window, and $root, the screen's root window), and reads both.
    void session(const std::string& body, State& start, State& end) {
        auto dump = [&](const char* name) {
            return "xdotool key grave; sleep 0.2; xdotool type 'dump " + (dir / name).string() +
                   "'; xdotool key Return; sleep 0.2; xdotool key grave; sleep 0.3\n";
        };
        std::ofstream(dir / "session.sh")
            << WATTLE_BINARY << " --scene Level1 --prefs " << dir / "prefs.json"
            << " &\n"
            << "pid=$!\n"
            << "w=$(xdotool search --sync --name '^Wattle$' | head -1)\n"
            << "xdotool windowfocus --sync $w || { kill $pid; exit 9; }\n"
            << "root=$(xdotool search --maxdepth 0 '' 2>/dev/null | head -1)\n"
            << "sleep 1.5\n"
            << dump("start.json") << body << "sleep 0.3\n"
            << dump("end.json") << "kill -TERM $pid; wait $pid\n";
        // The system's GL driver and D-Bus leak a little at exit, outside our code.
        std::system(("cd " + dir.string() +
                     " && ASAN_OPTIONS=detect_leaks=0 timeout 180 xvfb-run -a -s "
                     "'-screen 0 1280x720x24' sh session.sh >out.txt 2>&1")
                        .c_str());
        std::string out = slurp(dir / "out.txt");
        if (out.find("Cannot open a window") != std::string::npos)
            GTEST_SKIP() << out;
        ASSERT_TRUE(fs::exists(dir / "start.json") && fs::exists(dir / "end.json")) << out;
        start = readState(dir / "start.json");
        end = readState(dir / "end.json");
        ASSERT_EQ(start.ammo, 8) << out;
    }
    static float turned(const State& a, const State& b) {
        return std::remainder(b.yaw - a.yaw, 360.0f);
    }

    TempDir temp_{"wattle-xpointer"};
    fs::path dir = temp_.path();
};

// However the pause ends, the mouse looks again at once, without a click.
TEST_F(WindowedPointer, AfterAPauseTheLookComesBackAtOnce) {
    for (const char* resume : {"Escape", "p"}) {
        SCOPED_TRACE(resume);
        State start, end;
        session("xdotool key Escape; sleep 0.5; xdotool key " + std::string(resume) +
                    "; sleep 0.5\n" + kTurn,
                start, end);
        EXPECT_FALSE(end.paused);
        EXPECT_GT(turned(start, end), 10.0f);
        EXPECT_EQ(end.ammo, 8);
    }
}

// With Pause bound off Escape, Escape frees the pointer in play: the mouse no longer looks, and
// the click that takes the pointer back only does that.
TEST_F(WindowedPointer, TheClickThatCapturesThePointerFiresNothing) {
    std::ofstream(dir / "bindings.json") << R"({"bindings": {"Pause": ["p"]}})";
    State start, end;
    session(std::string("xdotool key Escape; sleep 0.5\n") + kTurn +
                "sleep 0.3; xdotool click 1; sleep 0.5\n" + kTurn,
            start, end);
    EXPECT_EQ(end.ammo, 8) << "the capture click fired";
    float t = turned(start, end);
    EXPECT_GT(t, 10.0f) << "no look after the click";
    EXPECT_LT(t, 20.0f) << "the free pointer looked";
}

// Losing the window with Fire held or a reload under way pauses the level; back again and
// resumed, nothing is held, the reload ends and the look and the trigger work.
TEST_F(WindowedPointer, LosingTheFocusLeavesNothingStuck) {
    State start, end;
    session(std::string("xdotool mousedown 1; sleep 0.3\n") +
                "xdotool windowfocus --sync $root; sleep 0.5\n"
                "xdotool windowfocus --sync $w; sleep 0.5\n"
                "xdotool mouseup 1; sleep 0.2; xdotool key Escape; sleep 0.5\n" +
                kTurn +
                "xdotool key r; sleep 0.1\n"
                "xdotool windowfocus --sync $root; sleep 0.5\n"
                "xdotool windowfocus --sync $w; sleep 0.5\n"
                "xdotool key Escape; sleep 2.5; xdotool click 1; sleep 0.5\n",
            start, end);
    EXPECT_FALSE(end.paused);
    EXPECT_GT(turned(start, end), 10.0f);
    // One shot while held (none more after the focus came back), the reload filled the
    // magazine, and the last click fired once.
    EXPECT_EQ(end.ammo, 7);
}

// While the console is down the level holds still (no pause panel, no pause lines); a command
// typed runs in the game's time, and closing the console gives the time back.
TEST_F(WindowedPointer, TheConsoleHoldsTheLevelStillWhileItIsDown) {
    auto dump = [&](const char* name) {
        return "xdotool type 'dump " + (dir / name).string() + "'; xdotool key Return; sleep 0.2\n";
    };
    State start, end;
    session("xdotool key grave; sleep 0.2\n" + dump("a.json") + "sleep 1\n" +
                "xdotool type 'seconds 1'; xdotool key Return; sleep 1.5\n" + dump("b.json") +
                "sleep 1\n" + dump("c.json") + "xdotool key grave; sleep 1\n",
            start, end);
    if (IsSkipped())
        return;
    State a = readState(dir / "a.json"), b = readState(dir / "b.json"),
          c = readState(dir / "c.json");
    EXPECT_EQ(a.timeScale, 1) << "a command sees the game's own time scale";
    EXPECT_NEAR(b.time - a.time, 1.0, 0.1) << "the typed seconds ran in the game's time";
    EXPECT_EQ(c.time, b.time) << "time passed under the console";
    EXPECT_GT(end.time - c.time, 0.7) << "the time did not come back";
    EXPECT_FALSE(end.paused);
    std::string out = slurp(dir / "out.txt");
    EXPECT_EQ(out.find("Paused"), std::string::npos) << out;
}

}  // namespace
}  // namespace wattle::test

// Real X events under a virtual display drive the player in a level: W held walks the body
// forward, mouse motion turns it. The windowed session is recorded, played back headless, and
// the end state compared with the level's start.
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

// The player's part of a state dump: position and yaw in degrees.
struct Pose {
    float x = 0, z = 0, yaw = 0;
};
Pose readPose(const fs::path& dump) {
    nlohmann::json j = nlohmann::json::parse(slurp(dump), nullptr, false);
    Pose p;
    if (j.is_object() && j.contains("player")) {
        p.x = j["player"]["position"][0].get<float>();
        p.z = j["player"]["position"][2].get<float>();
        p.yaw = j["player"]["yaw"].get<float>();
    }
    return p;
}

TEST(LevelPlay, HeldWAndMouseMotionUnderXWalkThePlayerForwardAndTurnIt) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1"))
        GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    TempDir temp("wattle-xlevel");
    const fs::path dir = temp.path();
    const std::string game = std::string(WATTLE_BINARY) + " --scene Level1";
    const fs::path demo = dir / "level.demo";
    // The game runs on the real clock until it is told to stop (SIGTERM ends it as closing the
    // window would, so the demo gets its end line). The level takes the pointer for the look
    // once it runs; the motion comes in small steps, as a hand gives it.
    std::ofstream(dir / "session.sh")
        << game << " --record " << demo << " --prefs " << dir / "prefs.json"
        << " &\n"
        << "pid=$!\n"
        << "xdotool search --sync --name '^Wattle$' windowfocus --sync || { kill $pid; exit 9; }\n"
        << "sleep 1.5\n"
        << "xdotool keydown w\n"
        << "for i in 1 2 3 4 5 6 7 8 9 10; do xdotool mousemove_relative -- 15 0; sleep 0.05; "
           "done\n"
        << "sleep 1\n"
        << "xdotool keyup w\n"
        << "sleep 0.3\n"
        << "kill -TERM $pid; wait $pid\n";
    // The system's GL driver and D-Bus leak a little at exit, outside our code.
    int status = exitStatus(std::system(
        ("ASAN_OPTIONS=detect_leaks=0 timeout 180 xvfb-run -a -s '-screen 0 1280x720x24' sh " +
         (dir / "session.sh").string() + " >" + (dir / "out.txt").string() + " 2>&1")
            .c_str()));
    std::string out = slurp(dir / "out.txt");
    if (out.find("Cannot open a window") != std::string::npos)
        GTEST_SKIP() << out;
    ASSERT_EQ(status, 0) << out;

    // Where the level starts the player, and where the recorded session left it.
    std::ofstream(dir / "start.txt") << "dump " << (dir / "start.json").string() << "\n";
    std::ofstream(dir / "end.txt") << "dump " << (dir / "end.json").string() << "\n";
    status = exitStatus(
        std::system((game + " --headless --prefs " + (dir / "p2.json").string() + " --exec " +
                     (dir / "start.txt").string() + " >" + (dir / "start.out").string() + " 2>&1")
                        .c_str()));
    ASSERT_EQ(status, 0) << slurp(dir / "start.out");
    status = exitStatus(
        std::system(("ASAN_OPTIONS=detect_leaks=0 " + std::string(WATTLE_BINARY) +
                     " --headless --play " + demo.string() + " --exec " +
                     (dir / "end.txt").string() + " >" + (dir / "end.out").string() + " 2>&1")
                        .c_str()));
    ASSERT_EQ(status, 0) << slurp(dir / "end.out");

    Pose start = readPose(dir / "start.json"), end = readPose(dir / "end.json");
    constexpr float kDegrees = 3.14159265f / 180;
    // Forward at the start's facing: the camera looks along +z, turned by the yaw.
    float forward = (end.x - start.x) * std::sin(start.yaw * kDegrees) +
                    (end.z - start.z) * std::cos(start.yaw * kDegrees);
    EXPECT_GT(forward, 1.0f) << "walked " << forward << " units forward\n"
                             << slurp(demo).substr(0, 4000);
    float turned = std::remainder(end.yaw - start.yaw, 360.0f);
    EXPECT_GT(std::fabs(turned), 2.0f) << "turned " << turned << " degrees";
}

}  // namespace
}  // namespace wattle::test

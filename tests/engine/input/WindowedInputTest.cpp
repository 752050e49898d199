// Real X key and button events, sent to the windowed game under a virtual display, reach the
// action layer: the recorded demo holds their effect, and it plays back headless to the same
// end state.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace wattle::test {
namespace {

namespace fs = std::filesystem;

TEST(WindowedInput, XKeyAndButtonEventsReachTheActionsAndReplayHeadless) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1"))
        GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    TempDir temp("wattle-xinput");
    const fs::path dir = temp.path();
    const std::string game =
        std::string(WATTLE_BINARY) + " --assets " + WATTLE_FIXTURES_DIR + " --scene ConsoleRoom";
    const fs::path demo = dir / "session.demo";
    // The game runs on the real clock until it is told to stop (SIGTERM ends it as closing
    // the window would, so the demo gets its end line).
    std::ofstream(dir / "session.sh")
        << game << " --record " << demo << " --prefs " << dir / "prefs.json"
        << " &\n"
        << "pid=$!\n"
        << "xdotool search --sync --name '^Wattle$' windowfocus --sync || { kill $pid; exit 9; }\n"
        << "sleep 1; xdotool keydown r; sleep 0.5; xdotool keyup r; sleep 0.3; xdotool click 1; "
           "sleep 1.5\n"
        << "kill -TERM $pid; wait $pid\n";
    // The system's GL driver and D-Bus leak a little at exit, outside our code.
    int status = exitStatus(std::system(
        ("ASAN_OPTIONS=detect_leaks=0 timeout 120 xvfb-run -a -s '-screen 0 1280x720x24' sh " +
         (dir / "session.sh").string() + " >" + (dir / "out.txt").string() + " 2>&1")
            .c_str()));
    std::string out = slurp(dir / "out.txt");
    if (out.find("Cannot open a window") != std::string::npos)
        GTEST_SKIP() << out;
    ASSERT_EQ(status, 0) << out;

    std::string recorded = slurp(demo);
    for (const char* fed :
         {R"(["key","r",1])", R"(["action","Player0","Reload",1])",
          R"(["action","Player0","Reload",0])", R"(["key","mouse_left",1])",
          R"(["action","Player0","Fire",1])", R"(["action","Player0","Fire1",1])"})
        EXPECT_NE(recorded.find(fed), std::string::npos) << fed << " is not in the demo";

    status = exitStatus(std::system((game + " --headless --play " + demo.string() + " >" +
                                     (dir / "play.txt").string() + " 2>&1")
                                        .c_str()));
    EXPECT_EQ(status, 0) << slurp(dir / "play.txt");
}

}  // namespace
}  // namespace wattle::test

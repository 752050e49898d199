// Whatever a console line or a demo feeds an axis, what reaches the player's transform stays
// finite: the turn and the step of a frame are bounded, and the state dump never shows null
// where a position stands.
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/TempDir.h"

namespace wattle::test {
namespace {

namespace fs = std::filesystem;

TEST(AxisBounds, HugeAxisValuesLeaveThePlayerSomewhereFinite) {
    TempDir temp("wattle-axis");
    const fs::path dir = temp.path();
    for (const char* value : {"3.4e38", "-3.4e38", "1e30", "-1e-45"}) {
        SCOPED_TRACE(value);
        std::ofstream(dir / "s.txt")
            << "seconds 3\naxis \"Mouse X\" " << value << "\naxis \"Mouse Y\" " << value
            << "\naxis \"Move Vertical\" " << value << "\naxis \"Move Horizontal\" " << value
            << "\nframes 30\ndump\n";
        std::string cmd = "timeout 60 " + std::string(WATTLE_BINARY) +
                          " --headless --scene Level1 --exec " + (dir / "s.txt").string() +
                          " --prefs " + (dir / "p.json").string() + " 2>/dev/null";
        FILE* p = ::popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string out;
        char buf[4096];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        EXPECT_EQ(WEXITSTATUS(::pclose(p)), 0) << out.substr(0, 300);
        auto line = out.substr(out.find('{'));
        nlohmann::json dump = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(dump.is_object()) << line.substr(0, 300);
        const nlohmann::json& player = dump["player"];
        ASSERT_TRUE(player.is_object());
        for (const nlohmann::json& c : player["position"]) {
            ASSERT_TRUE(c.is_number()) << player.dump();
            EXPECT_TRUE(std::isfinite(c.get<double>())) << player.dump();
            EXPECT_LT(std::abs(c.get<double>()), 1000) << "still in the level: " << player.dump();
        }
        EXPECT_TRUE(player["yaw"].is_number()) << player.dump();
        EXPECT_TRUE(player["pitch"].is_number()) << player.dump();
    }
}

}  // namespace
}  // namespace wattle::test

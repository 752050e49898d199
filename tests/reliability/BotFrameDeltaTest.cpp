// The levels stay winnable at any frame rate the game accepts: the autoplay bot, which plays
// through the game's own inputs, wins the first three layouts (open hills, the village, the barn
// with its open doorway) at long and short frames alike.
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace wattle::test {
namespace {

namespace fs = std::filesystem;

struct BotRun {
    int status;
    std::string out;
};

BotRun bot(const std::string& delta, const fs::path& prefs) {
    std::string cmd = "timeout 300 " + std::string(WATTLE_BINARY) +
                      " --headless --bot --levels 3 --seed 5 --frame-delta " + delta + " --prefs " +
                      prefs.string() + " 2>/dev/null";
    BotRun r{-1, {}};
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p)
        return r;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, p)) r.out += buf;
    int raw = ::pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

TEST(BotFrameDelta, TheBotWinsTheFirstLevelsAtEveryFrameDelta) {
    TempDir temp("wattle-delta");
    const fs::path dir = temp.path();
    for (const char* delta : {"0.0069444", "0.0333333", "0.1", "0.25"}) {
        SCOPED_TRACE(std::string("frame delta ") + delta);
        BotRun r = bot(delta, dir / "prefs.json");
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_THAT(r.out, ::testing::HasSubstr("totals  levels 3  game overs 0")) << r.out;
    }
}

}  // namespace
}  // namespace wattle::test

// A quiet terminal shows only the warnings; the log file and the lines kept for expectations
// still get every line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace wattle::test {
namespace {

namespace fs = std::filesystem;

// What the log writes to stderr while `body` runs.
template <class F>
std::string stderrOf(const fs::path& file, F body) {
    // Text buffered earlier must reach the real stderr before the descriptor is switched.
    std::fflush(stderr);
    int saved = dup(2);
    FILE* f = std::fopen(file.c_str(), "w");
    dup2(fileno(f), 2);
    body();
    // Flush before switching back, or the captured text would land on the real terminal.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::fclose(f);
    return slurp(file);
}

TEST(Log, WarningsOnlyLeavesTheRestToTheFileAndTheKeptLines) {
    TempDir temp("wattle-log");
    const fs::path dir = temp.path();
    ASSERT_TRUE(Log::setFile((dir / "game.log").string()));
    Log::clear();
    struct Case {
        bool warningsOnly;
        const char* terminal;
    } cases[] = {
        {true, "Bad scene\n"},
        {false, "Play Clicked\nBad scene\n"},
    };
    for (const Case& c : cases) {
        Log::setStderrWarningsOnly(c.warningsOnly);
        std::string shown = stderrOf(dir / "stderr.txt", [] {
            Log::line("Play Clicked");
            Log::warning("Bad scene");
        });
        EXPECT_EQ(shown, c.terminal) << c.warningsOnly;
    }
    Log::setStderrWarningsOnly(false);
    Log::setFile("");
    EXPECT_EQ(slurp(dir / "game.log"), "Play Clicked\nBad scene\nPlay Clicked\nBad scene\n");
    EXPECT_TRUE(Log::contains("Play Clicked")) << "expect log still sees the quiet lines";
    EXPECT_TRUE(Log::contains("Bad scene"));
}

}  // namespace
}  // namespace wattle::test

// Saves that cannot be redirected or lost: the temporary file of a save is a fresh one that
// nothing planted beside the file can turn into a write elsewhere; temporary files of killed runs
// go at the next start; a second copy of the game on one data folder saves nothing; a demo is
// never recorded over the game's own files; the log beside the preferences keeps a few runs.
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/PrefStore.h"
#include "platform/files/Files.h"
#include "support/TempDir.h"

namespace wattle::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

void write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

class SafeSave : public ::testing::Test {
protected:
    SafeSave() {
        Log::setStderr(false);
        Log::clear();
        prefs = (dir / "prefs.json").string();
    }
    ~SafeSave() override {
        unlockDataFolder();
        setSavingOn();
        Log::setStderr(true);
    }
    // The game on `prefs`, running `script`; its status and its stderr.
    std::pair<int, std::string> game(const std::string& script, const std::string& more = "") {
        write(dir / "s.txt", script);
        std::string cmd = "timeout 60 " + std::string(WATTLE_BINARY) + " --headless --scene Title" +
                          " --exec " + (dir / "s.txt").string() + " --prefs " + prefs + " " + more +
                          " 2>" + (dir / "err.txt").string() + " >/dev/null";
        int raw = std::system(cmd.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(dir / "err.txt")};
    }
    TempDir temp_{"wattle-safe"};
    fs::path dir = temp_.path();
    std::string prefs;
};

// The names a save could be tricked with: the fixed name earlier builds wrote through, and the
// next names of this process's own pattern.
TEST_F(SafeSave, ALinkPlantedWhereTheTemporaryFileGoesIsNeverWrittenThrough) {
    const fs::path victim = dir / "victim.txt";
    write(victim, "precious");
    fs::create_symlink(victim, prefs + ".tmp");
    for (int n = 0; n < 20; ++n)
        fs::create_symlink(victim,
                           prefs + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n));
    PrefStore store;
    ASSERT_TRUE(store.open(prefs));
    for (int i = 0; i < 5; ++i) {
        store.setInt("HighScore", 100 + i);
        ASSERT_TRUE(store.save()) << Log::lines().back();
    }
    EXPECT_EQ(slurp(victim), "precious");
    EXPECT_TRUE(fs::is_symlink(prefs + ".tmp")) << "what stands there is left alone";
    PrefStore again;
    ASSERT_TRUE(again.open(prefs));
    EXPECT_EQ(again.getInt("HighScore"), 104);
}

TEST_F(SafeSave, ATargetThatIsNoRegularFileIsNotWrittenOver) {
    ASSERT_EQ(::mkfifo(prefs.c_str(), 0644), 0);
    std::string error;
    EXPECT_FALSE(writeFileAtomically(prefs, "{}\n", error));
    EXPECT_THAT(error, HasSubstr("is not a regular file"));
    struct stat st {};
    ASSERT_EQ(::lstat(prefs.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(SafeSave, TemporaryFilesOfKilledRunsGoAtTheNextStartAndALiveOnesStay) {
    pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);  // a process that is gone
    const std::string gone = ".tmp-" + std::to_string(child) + "-3";
    const fs::path dead[] = {prefs + gone, dir / ("bindings.json" + gone),
                             dir / ("settings.json" + gone)};
    const fs::path live = prefs + ".tmp-" + std::to_string(::getppid()) + "-0";
    // Not the game's: another program's file in a shared folder, of the same pattern.
    const fs::path others[] = {dir / "notes.tmp-x", dir / ("notes.json" + gone)};
    for (const fs::path& p : dead) write(p, "{\"HighScore\": 1");
    for (const fs::path& p : others) write(p, "mine");
    write(live, "{\"HighScore\": 1");
    auto [status, err] = game("quit\n");
    EXPECT_EQ(status, 0) << err;
    for (const fs::path& p : dead) EXPECT_FALSE(fs::exists(p)) << p;
    EXPECT_TRUE(fs::exists(live)) << "another process's save may be under way";
    for (const fs::path& p : others) EXPECT_TRUE(fs::exists(p)) << p;
}

// The test holds the lock as a first copy of the game would.
TEST_F(SafeSave, ASecondCopyOnOneDataFolderSaysSoAndSavesNothing) {
    write(prefs, "{\"HighScore\": 7000}\n");
    std::string why;
    ASSERT_TRUE(lockDataFolder(prefs, why));
    auto [status, err] = game("set HighScore 9000\ncall GlobalVars.Save\n");
    EXPECT_EQ(status, 0) << err;
    EXPECT_THAT(err,
                HasSubstr("Saving is off: another copy of the game is using " + prefs + ".lock"));
    EXPECT_EQ(slurp(prefs), "{\"HighScore\": 7000}\n");
    // Once the first copy is gone, the next one saves.
    unlockDataFolder();
    std::tie(status, err) = game("set HighScore 9000\ncall GlobalVars.Save\n");
    EXPECT_EQ(status, 0) << err;
    EXPECT_THAT(slurp(prefs), HasSubstr("\"HighScore\": 9000"));
}

TEST_F(SafeSave, ADemoIsNeverRecordedOverTheGamesOwnFiles) {
    for (const char* name : {"prefs.json", "settings.json", "bindings.json", "prefs.json.log"}) {
        SCOPED_TRACE(name);
        const fs::path target = dir / name;
        write(target, "{\"mine\": 1}\n");
        auto [status, err] = game("quit\n", "--record " + target.string());
        EXPECT_EQ(status, 2) << err;
        EXPECT_THAT(err, HasSubstr("--record: " + target.string() +
                                   " is one of the game's own files beside the preferences"));
        EXPECT_EQ(slurp(target), "{\"mine\": 1}\n");
    }
    // Through another spelling of the same path too.
    auto [status, err] =
        game("quit\n", "--record " + (dir / "." / ".." / dir.filename() / "prefs.json").string());
    EXPECT_EQ(status, 2) << err;
}

TEST_F(SafeSave, TheLogBesideThePreferencesKeepsTheLastRuns) {
    for (int run = 1; run <= kKeptLogRuns + 3; ++run) {
        // A failed expectation is one log line naming the run.
        auto [status, err] = game("expect scene == \"run " + std::to_string(run) + "\"\n");
        ASSERT_EQ(status, 1) << err;
    }
    const int last = kKeptLogRuns + 3;
    EXPECT_THAT(slurp(prefs + ".log"), HasSubstr("run " + std::to_string(last)));
    for (int n = 1; n <= kKeptLogRuns; ++n) {
        std::string older = slurp(prefs + ".log." + std::to_string(n));
        EXPECT_THAT(older, HasSubstr("run " + std::to_string(last - n)));
        EXPECT_THAT(older, ::testing::Not(HasSubstr("run " + std::to_string(last - n + 1))));
    }
    EXPECT_FALSE(fs::exists(prefs + ".log." + std::to_string(kKeptLogRuns + 1)));
}

// A run that logs without end fills its file to the cap and no further; stderr still gets all.
TEST_F(SafeSave, ALogFileStopsAtItsCapWithALineSayingSo) {
    const std::string path = (dir / "run.log").string();
    ASSERT_TRUE(Log::setFile(path, true));
    const std::string line(1000, 'x');
    for (std::size_t written = 0; written < kMaxLogFileBytes + (1u << 20); written += 1001)
        Log::line(line);
    Log::setFile("");
    Log::clear();
    const std::string text = slurp(path);
    EXPECT_LE(text.size(), kMaxLogFileBytes + 100);
    EXPECT_GT(text.size(), kMaxLogFileBytes - 2000);
    EXPECT_THAT(text.substr(text.size() - 100), HasSubstr("The log file is full (8 MB)"));
}

}  // namespace
}  // namespace wattle::test

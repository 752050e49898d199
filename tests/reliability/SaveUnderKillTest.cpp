// Saving under faults: a writer killed at any moment leaves the old file or the new one, never a
// damaged one; a folder that cannot be written makes the save fail with one log line and keeps
// the values in memory.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/PrefStore.h"
#include "support/TempDir.h"

namespace wattle::test {
namespace {

namespace fs = std::filesystem;

class SaveUnderKill : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setStderr(false);
        Log::clear();
        path = (dir / "prefs.json").string();
    }
    void TearDown() override { Log::setStderr(true); }
    TempDir temp_{"wattle-kill"};
    fs::path dir = temp_.path();
    std::string path;
};

// The writer: 1,000 saves, each one a complete set of keys with the round's counter.
[[noreturn]] void saveForever(const std::string& path) {
    PrefStore store;
    store.open(path);
    for (int i = 1; i <= 1000; ++i) {
        store.setInt("HighScore", i);
        store.setInt("GraphicsQuality", i % 6);
        store.setInt("Check", -i);
        store.save();
    }
    ::_exit(0);
}

TEST_F(SaveUnderKill, AKilledWriterLeavesTheOldFileOrTheNewOne) {
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> killAfterMicros(0, 150000);
    int last = 0;
    for (int round = 0; round < 25; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            saveForever(path);
        std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicros(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        if (!fs::exists(path))
            continue;  // killed before its first rename: nothing was ever written
        std::ifstream in(path);
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(j.is_object()) << "round " << round << ": a damaged file";
        int score = j.value("HighScore", -1);
        ASSERT_GE(score, 1) << "round " << round;
        EXPECT_EQ(j.value("Check", 0), -score) << "round " << round << ": keys from two saves";
        EXPECT_EQ(j.value("GraphicsQuality", -1), score % 6) << "round " << round;
        last = score;

        PrefStore reader;
        EXPECT_TRUE(reader.open(path)) << "round " << round << ": read back as damaged";
        EXPECT_EQ(reader.getInt("HighScore"), score);
    }
    EXPECT_GT(last, 0) << "no round got as far as one save";
}

TEST_F(SaveUnderKill, AFolderThatCannotBeWrittenFailsTheSaveWithOneLineAndKeepsTheValues) {
    // A data "folder" that is a plain file: no temporary file can be made in it, even as root.
    fs::path blocked = dir / "not-a-folder";
    std::ofstream(blocked) << "x";
    PrefStore store;
    store.open((blocked / "prefs.json").string());
    store.setInt("HighScore", 7000);
    Log::clear();
    EXPECT_FALSE(store.save());
    EXPECT_EQ(Log::lines().size(), 1u);
    EXPECT_EQ(store.getInt("HighScore"), 7000) << "the game goes on with its settings";
    EXPECT_TRUE(fs::is_regular_file(blocked)) << "nothing in the way was moved or removed";
}

}  // namespace
}  // namespace wattle::test

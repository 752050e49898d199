// The program itself, run headless: exit statuses and the one error line for bad input.
#include <gmock/gmock.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace wattle::test {
namespace {

namespace fs = std::filesystem;

struct RunResult {
    int status;
    std::string err;
};

RunResult run(const std::string& args) {
    fs::path errFile =
        fs::temp_directory_path() / ("wattle-run-" + std::to_string(::getpid()) + ".err");
    std::string cmd =
        std::string(WATTLE_BINARY) + " " + args + " 2>" + errFile.string() + " >/dev/null";
    int raw = std::system(cmd.c_str());
    std::ifstream in(errFile);
    std::string err((std::istreambuf_iterator<char>(in)), {});
    fs::remove(errFile);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, err};
}

class HeadlessRun : public ::testing::Test {
protected:
    HeadlessRun() {
        dir = fs::temp_directory_path() /
              ("wattle-run-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        prefs = (dir / "prefs.json").string();
    }
    ~HeadlessRun() override { fs::remove_all(dir); }
    fs::path dir;
    std::string prefs;
};

TEST_F(HeadlessRun, RunsTheFirstSceneForSomeFramesAndExitsZero) {
    RunResult r = run("--headless --frames 10 --prefs " + prefs);
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(HeadlessRun, BadInputGivesOneErrorLineAndStatusTwo) {
    const std::string fixtures = WATTLE_FIXTURES_DIR;
    struct Case {
        std::string args;
        std::string line;
    };
    const Case cases[] = {
        {"--scene NoSuchScene", "unknown scene \"NoSuchScene\""},
        {"--assets " + fixtures + " --scene CoreBroken",
         "CoreBroken.json: object \"A\", field \"type\": unknown component type \"Bound\""},
        {"--assets " + fixtures + " --scene CoreBadJson",
         "CoreBadJson.json: malformed JSON: parse error at line 2"},
        {"--seed many", "Could not convert: --seed = many"},
    };
    for (const Case& c : cases) {
        RunResult r = run("--headless --frames 5 --prefs " + prefs + " " + c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_THAT(r.err, ::testing::HasSubstr(c.line)) << c.args;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST_F(HeadlessRun, ADamagedPreferenceFileNeverStopsTheGame) {
    {
        std::ofstream out(prefs);
        out << "{ not json";
    }
    RunResult r = run("--headless --frames 3 --prefs " + prefs);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, ::testing::HasSubstr("kept as " + prefs + ".damaged"));
    std::ifstream kept(prefs + ".damaged");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), {}), "{ not json");
}

}  // namespace
}  // namespace wattle::test

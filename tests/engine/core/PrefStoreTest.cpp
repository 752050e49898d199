// The preference store: round trip, a save cut short before the rename, a damaged file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/PrefStore.h"

namespace wattle::test {
namespace {

namespace fs = std::filesystem;

class PrefStoreTest : public ::testing::Test {
protected:
    PrefStoreTest() {
        dir = fs::temp_directory_path() /
              ("wattle-prefs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "prefs.json").string();
        Log::setStderr(false);
        Log::clear();
    }
    ~PrefStoreTest() override {
        fs::remove_all(dir);
        Log::setStderr(true);
    }
    static std::string read(const std::string& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path dir;
    std::string path;
};

TEST_F(PrefStoreTest, ValuesSurviveASaveAndAReopen) {
    PrefStore a;
    ASSERT_TRUE(a.open(path));
    EXPECT_FALSE(a.hasKey("HighScore"));
    EXPECT_EQ(a.getInt("HighScore", 5000), 5000);
    a.setInt("HighScore", 12345);
    a.setInt("InvertY", -1);
    ASSERT_TRUE(a.save());
    EXPECT_FALSE(fs::exists(path + ".tmp"));

    PrefStore b;
    ASSERT_TRUE(b.open(path));
    EXPECT_EQ(b.getInt("HighScore"), 12345);
    EXPECT_EQ(b.getInt("InvertY"), -1);
}

TEST_F(PrefStoreTest, ASaveCutShortBeforeTheRenameLeavesTheOldFile) {
    PrefStore a;
    a.open(path);
    a.setInt("HighScore", 100);
    ASSERT_TRUE(a.save());
    std::string before = read(path);
    a.setInt("HighScore", 999);
    PrefStore::failNextSaveBeforeRename();
    EXPECT_FALSE(a.save());
    EXPECT_EQ(read(path), before);
    PrefStore b;
    b.open(path);
    EXPECT_EQ(b.getInt("HighScore"), 100);
}

TEST_F(PrefStoreTest, ADamagedFileIsKeptAsideAndTheDefaultsApply) {
    const char* damaged[] = {"{\"HighScore\": 12", "[1, 2]", "{\"HighScore\": \"lots\"}",
                             "{\"HighScore\": 99999999999}"};
    int n = 0;
    for (const char* text : damaged) {
        {
            std::ofstream out(path);
            out << text;
        }
        Log::clear();
        PrefStore s;
        EXPECT_FALSE(s.open(path)) << text;
        EXPECT_FALSE(s.hasKey("HighScore"));
        std::string aside = n == 0 ? path + ".damaged" : path + ".damaged-" + std::to_string(n + 1);
        EXPECT_EQ(read(aside), text) << "kept unchanged, never overwritten";
        ASSERT_EQ(Log::lines().size(), 1u);
        EXPECT_NE(Log::lines()[0].find(path), std::string::npos);
        EXPECT_NE(Log::lines()[0].find(aside), std::string::npos);
        // The game goes on: a later save writes a fresh file.
        s.setInt("HighScore", 7);
        EXPECT_TRUE(s.save());
        fs::remove(path);
        ++n;
    }
}

}  // namespace
}  // namespace wattle::test

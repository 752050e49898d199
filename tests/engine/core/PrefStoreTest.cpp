// The preference store: round trip, a save cut short before the rename, a damaged file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/PrefStore.h"
#include "support/TempDir.h"

namespace wattle::test {
namespace {

namespace fs = std::filesystem;

class PrefStoreTest : public ::testing::Test {
protected:
    PrefStoreTest() {
        path = (dir / "prefs.json").string();
        Log::setStderr(false);
        Log::clear();
    }
    ~PrefStoreTest() override { Log::setStderr(true); }
    static std::string read(const std::string& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    TempDir temp_{"wattle-prefs"};
    fs::path dir = temp_.path();
    std::string path;
};

TEST_F(PrefStoreTest, ValuesSurviveASaveAndAReopen) {
    PrefStore a;
    ASSERT_TRUE(a.open(path));
    EXPECT_FALSE(a.hasKey("HighScore"));
    // The second argument is returned for an absent key.
    EXPECT_EQ(a.getInt("HighScore", 5000), 5000);
    a.setInt("HighScore", 12345);
    a.setInt("InvertY", -1);
    ASSERT_TRUE(a.save());
    // A finished save has renamed its temporary file, so none remains.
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
    // Static, so it is armed for the class rather than for one store; the save after it is the one
    // that fails.
    PrefStore::failNextSaveBeforeRename();
    EXPECT_FALSE(a.save());
    EXPECT_EQ(read(path), before);
    PrefStore b;
    b.open(path);
    // 999 exists only in the first store's memory; a fresh store reads the old 100.
    EXPECT_EQ(b.getInt("HighScore"), 100);
}

TEST_F(PrefStoreTest, ADamagedFileIsKeptAsideAndTheDefaultsApply) {
    // Cut off in the middle, an array, a bare string, and a number too large to parse: none of
    // them yields a JSON object.
    const char* damaged[] = {"{\"HighScore\": 12", "[1, 2]", "\"HighScore\"",
                             "{\"HighScore\": 1e400}"};
    int n = 0;
    for (const char* text : damaged) {
        {
            // The inner block closes the stream, so the bytes are on disk before open reads them.
            std::ofstream out(path);
            out << text;
        }
        Log::clear();
        PrefStore s;
        EXPECT_FALSE(s.open(path)) << text;
        EXPECT_FALSE(s.hasKey("HighScore"));
        // Files set aside in earlier rounds stay, so each round needs a new name: n = 0 gives
        // ".damaged", n = 1 gives ".damaged-2", n = 3 gives ".damaged-4".
        std::string aside = n == 0 ? path + ".damaged" : path + ".damaged-" + std::to_string(n + 1);
        EXPECT_EQ(read(aside), text) << "kept unchanged, never overwritten";
        // One line per damaged file, naming both where it was and where it went.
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

// Only a file that is not a JSON object at all is set aside; an odd value costs its own key, and
// is written back as it stood.
TEST_F(PrefStoreTest, OneOddValueCostsOnlyItsKey) {
    // The odd values are a fraction, a string, integers beyond 32 bits on either side, and a list.
    struct Case {
        const char* text;
        const char* oddKey;
    } cases[] = {
        {"{\"HighScore\": 7000, \"Extra\": 1.5}", "Extra"},
        {"{\"HighScore\": 7000, \"Name\": \"lots\"}", "Name"},
        {"{\"HighScore\": 7000, \"Big\": 99999999999}", "Big"},
        {"{\"HighScore\": 7000, \"Low\": -99999999999}", "Low"},
        {"{\"HighScore\": 7000, \"List\": [1]}", "List"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        {
            std::ofstream out(path);
            out << c.text;
        }
        Log::clear();
        PrefStore s;
        EXPECT_TRUE(s.open(path));
        EXPECT_EQ(s.getInt("HighScore"), 7000);
        // To the game the odd key does not exist, though the store still holds its value for the
        // next save, as checked below.
        EXPECT_FALSE(s.hasKey(c.oddKey));
        EXPECT_FALSE(fs::exists(path + ".damaged"));
        ASSERT_EQ(Log::lines().size(), 1u);
        EXPECT_NE(Log::lines()[0].find(std::string("\"") + c.oddKey + "\""), std::string::npos);
        // Changing another key before saving shows that the rewritten file merges new values with
        // the odd one.
        s.setInt("InvertY", 1);
        ASSERT_TRUE(s.save());
        nlohmann::json saved = nlohmann::json::parse(read(path));
        EXPECT_EQ(saved["HighScore"], 7000);
        EXPECT_EQ(saved["InvertY"], 1);
        EXPECT_EQ(saved[c.oddKey], nlohmann::json::parse(c.text)[c.oddKey]) << "not lost";
        fs::remove(path);
    }
}

TEST_F(PrefStoreTest, APathThatIsAFolderIsNeverMoved) {
    fs::create_directories(path);
    PrefStore s;
    EXPECT_FALSE(s.open(path));
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_FALSE(fs::exists(path + ".damaged"));
    s.setInt("HighScore", 1);
    // The folder blocks saving too: the call reports failure and leaves the folder in place.
    EXPECT_FALSE(s.save());
    EXPECT_TRUE(fs::is_directory(path));
    fs::remove_all(path);
}

}  // namespace
}  // namespace wattle::test

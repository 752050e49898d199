// The file of kept shader programs: read back as written for its own driver, and refused whole
// (nothing kept, no crash) for another driver or when damaged anywhere.
#include <gtest/gtest.h>

#include "engine/render/ProgramCache.h"

namespace wattle::test {
namespace {

std::map<std::uint64_t, KeptProgram> twoPrograms() {
    std::map<std::uint64_t, KeptProgram> p;
    p[programKey("vertex a", "fragment a")] = {7, std::string("\0\1binary a", 10)};
    p[programKey("vertex b", "fragment b")] = {7, "binary b, longer"};
    return p;
}

TEST(ProgramFile, ReadsBackWhatWasWrittenForTheSameDriver) {
    std::string data = writeProgramFile("Mesa\nllvmpipe\n3.2", twoPrograms());
    std::map<std::uint64_t, KeptProgram> back;
    std::string why;
    ASSERT_TRUE(readProgramFile(data, "Mesa\nllvmpipe\n3.2", back, why)) << why;
    ASSERT_EQ(back.size(), 2u);
    for (const auto& [key, p] : twoPrograms()) {
        EXPECT_EQ(back[key].format, p.format);
        EXPECT_EQ(back[key].bytes, p.bytes);
    }
    // The key tells the stages apart, and which is which.
    EXPECT_NE(programKey("a", "b"), programKey("b", "a"));
    EXPECT_NE(programKey("ab", ""), programKey("a", "b"));
}

TEST(ProgramFile, AnotherDriversOrADamagedFileKeepsNothing) {
    const std::string driver = "Mesa\nllvmpipe\n3.2";
    std::string data = writeProgramFile(driver, twoPrograms());
    std::map<std::uint64_t, KeptProgram> back;
    std::string why;
    struct Case {
        const char* what;
        std::string data;
        std::string driver;
    } cases[] = {
        {"another driver's version", data, "Mesa\nllvmpipe\n3.3"},
        {"a driver name its prefix", data, "Mesa\nllvm"},
        {"not such a file", "{\"prefs\": true}", driver},
        {"empty", "", driver},
        {"a byte more", data + "x", driver},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        back[1] = {};
        EXPECT_FALSE(readProgramFile(c.data, c.driver, back, why));
        EXPECT_TRUE(back.empty());
        EXPECT_FALSE(why.empty());
    }
    // Cut short anywhere, or a length field turned huge.
    for (std::size_t n = 0; n < data.size(); ++n)
        EXPECT_FALSE(readProgramFile(data.substr(0, n), driver, back, why)) << n;
    for (std::size_t at = 0; at + 4 <= data.size(); ++at) {
        std::string bad = data;
        for (std::size_t k = 0; k < 4; ++k) bad[at + k] = '\xff';
        // Bytes inside a program may change it without making the file unreadable; nothing
        // read may then run past the end.
        if (readProgramFile(bad, driver, back, why))
            EXPECT_EQ(back.size(), 2u) << at;
    }
}

}  // namespace
}  // namespace wattle::test

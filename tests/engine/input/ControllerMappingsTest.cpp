// gamecontrollerdb.txt is read once into a table by GUID, so a large file costs one pass, and
// only this platform's lines count.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/input/ControllerMappings.h"
#include "support/TempDir.h"

namespace wattle::test {
namespace {

namespace fs = std::filesystem;

const std::string kGuid = "03000000de2800000112000001000000";

TEST(ControllerMappings, EachGuidKeepsTheLastLineOfThisPlatform) {
    const struct {
        const char* text;
        const char* kept;  // the line found for kGuid; empty for none
    } cases[] = {
        {"03000000de2800000112000001000000,Pad,a:b0,platform:Linux,",
         "03000000de2800000112000001000000,Pad,a:b0,platform:Linux,"},
        {"03000000de2800000112000001000000,Pad,a:b0,platform:Windows,", ""},
        {"03000000de2800000112000001000000,Any,a:b0,",
         "03000000de2800000112000001000000,Any,a:b0,"},
        {"03000000DE2800000112000001000000,Upper,a:b0,\r\n",
         "03000000DE2800000112000001000000,Upper,a:b0,"},
        {"03000000de2800000112000001000000,One,a:b0,\n"
         "03000000de2800000112000001000000,Two,a:b1,\n",
         "03000000de2800000112000001000000,Two,a:b1,"},
        {"# 03000000de2800000112000001000000,Comment,a:b0,", ""},
        {"03000000de28000001120000010000zz,NotHex,a:b0,", ""},
        {"de2800000112000001000000,Short,a:b0,", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ControllerMappings m;
        m.parse(c.text, "Linux");
        const std::string* line = m.find(kGuid);
        EXPECT_EQ(line ? *line : std::string(), c.kept);
    }
}

TEST(ControllerMappings, AFileOverTheCapIsNotRead) {
    TempDir temp("wattle-mappings");
    const fs::path file = temp / "gamecontrollerdb.txt";
    std::string line = kGuid + ",Pad,a:b0,\n";
    {
        std::ofstream out(file, std::ios::binary);
        for (std::size_t n = 0; n <= kMaxControllerMappingBytes / line.size(); ++n) out << line;
    }
    ControllerMappings m;
    EXPECT_EQ(m.load(file.string()), "is larger than 2 MB; not read");
    EXPECT_EQ(m.size(), 0u);
    fs::resize_file(file, kMaxControllerMappingBytes);
    EXPECT_EQ(m.load(file.string()), "");
    EXPECT_EQ(m.size(), 1u);
    fs::remove(file);
    EXPECT_EQ(m.load(file.string()), "") << "no file is no problem";
}

}  // namespace
}  // namespace wattle::test

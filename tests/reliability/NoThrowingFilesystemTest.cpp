// A path that loops or runs too long makes the throwing forms of std::filesystem throw, and an
// exception nobody catches aborts the game. Every call in the game's sources that asks the file
// system something passes an error code instead (its last argument, named ...ec or ...Error),
// and no directory is walked by a range-for, whose step throws.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace wattle::test {
namespace {

namespace fs = std::filesystem;

// The text between the parenthesis at `open` and its match; the last top-level argument.
std::string lastArgument(const std::string& text, std::size_t open) {
    int depth = 0;
    std::size_t start = open + 1;
    for (std::size_t i = open; i < text.size(); ++i) {
        char c = text[i];
        if (c == '(' || c == '{' || c == '[')
            ++depth;
        else if (c == ')' || c == '}' || c == ']') {
            if (--depth == 0)
                return text.substr(start, i - start);
        } else if (c == ',' && depth == 1)
            start = i + 1;
    }
    return {};
}

// Each offending call in `text`, as "LINE: CALL".
std::vector<std::string> throwingCalls(const std::string& text) {
    static const std::regex call(
        R"((?:fs|std::filesystem)::(exists|is_directory|is_regular_file|is_symlink|is_fifo|)"
        R"(is_other|is_empty|is_socket|is_block_file|is_character_file|file_size|)"
        R"(last_write_time|status|symlink_status|canonical|weakly_canonical|absolute|relative|)"
        R"(proximate|current_path|temp_directory_path|create_directory|create_directories|)"
        R"(remove|remove_all|rename|copy|copy_file|copy_symlink|equivalent|space|read_symlink|)"
        R"(resize_file|permissions|create_symlink|create_directory_symlink|create_hard_link|)"
        R"(hard_link_count|directory_iterator|recursive_directory_iterator)\s*\()");
    static const std::regex errorCode(R"(^\s*\w*(ec|Error)\s*$)");
    static const std::regex rangeFor(
        R"(:\s*(?:fs|std::filesystem)::(?:recursive_)?directory_iterator)");
    static const std::regex entryQuery(
        R"(\.(is_regular_file|is_directory|is_symlink|exists|file_size|symlink_status|)"
        R"(last_write_time|hard_link_count|is_fifo|is_other)\(\))");
    std::vector<std::string> found;
    auto lineOf = [&](std::size_t at) {
        return std::to_string(1 + std::count(text.begin(), text.begin() + at, '\n'));
    };
    for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
        std::size_t open = it->position() + it->length() - 1;
        std::string last = lastArgument(text, open);
        bool endIterator = (*it)[1].str().find("directory_iterator") != std::string::npos &&
                           last.find_first_not_of(" \n") == std::string::npos;
        if (!endIterator && !std::regex_match(last, errorCode))
            found.push_back(lineOf(it->position()) + ": " + it->str() + last + ")");
    }
    for (const std::regex* r : {&rangeFor, &entryQuery})
        for (std::sregex_iterator it(text.begin(), text.end(), *r), end; it != end; ++it)
            found.push_back(lineOf(it->position()) + ": " + it->str());
    return found;
}

TEST(NoThrowingFilesystem, TheCheckFindsEachThrowingForm) {
    const struct {
        const char* code;
        bool throws;
    } cases[] = {
        {"if (fs::exists(p))", true},
        {"if (fs::exists(p, ec))", false},
        {"fs::is_directory(prefs, dirError)", false},
        {"std::filesystem::create_directories(a / b)", true},
        {"fs::weakly_canonical(fs::absolute(t, ec), ec)", false},
        {"fs::weakly_canonical(fs::absolute(t), ec)", true},
        {"for (auto& e : fs::directory_iterator(d, ec))", true},
        {"for (fs::directory_iterator it(d, ec), end; !ec && it != end; it.increment(ec))", false},
        {"!ec && it != fs::directory_iterator(); it.increment(ec)", false},
        {"if (entry.is_regular_file())", true},
        {"if (entry.is_regular_file(ec))", false},
        {"fs::path(a).parent_path() / \"x\"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(!throwingCalls(c.code).empty(), c.throws) << c.code;
}

TEST(NoThrowingFilesystem, TheGamesSourcesUseOnlyTheErrorCodeForms) {
    const fs::path src = fs::path(WATTLE_FIXTURES_DIR) / ".." / ".." / "src";
    ASSERT_TRUE(fs::is_directory(src));
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(src)) {
        std::string ext = e.path().extension().string();
        if (ext != ".cpp" && ext != ".h")
            continue;
        ++files;
        std::ifstream in(e.path());
        std::string text((std::istreambuf_iterator<char>(in)), {});
        for (const std::string& call : throwingCalls(text))
            ADD_FAILURE() << e.path().lexically_relative(src).string() << ":" << call;
    }
    EXPECT_GT(files, 100);
}

}  // namespace
}  // namespace wattle::test

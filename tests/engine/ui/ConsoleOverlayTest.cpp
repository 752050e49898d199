// The drop-down console's line, history and answers.
#include <gtest/gtest.h>

#include "engine/ui/ConsoleOverlay.h"

namespace wattle::test {
namespace {

// Each test feeds a fresh overlay by hand: typed text collects in the line, submitting hands it to
// a callback and files it in the history, and stepping through the history puts earlier lines back
// into the line.
TEST(ConsoleOverlay, RunsLinesAndStepsThroughTheirHistory) {
    ConsoleOverlay c;
    std::vector<std::string> ran;
    auto run = [&](const std::string& l) {
        ran.push_back(l);
        return std::string("ok");
    };
    c.type("get Score");
    c.submit(run);
    c.type("set Lives 9");
    c.submit(run);
    c.submit(run);  // an empty line runs nothing
    EXPECT_EQ(ran, (std::vector<std::string>{"get Score", "set Lives 9"}));
    c.historyUp();
    EXPECT_EQ(c.line(), "set Lives 9");
    c.historyUp();
    c.historyUp();  // stays at the oldest
    EXPECT_EQ(c.line(), "get Score");
    c.historyDown();
    EXPECT_EQ(c.line(), "set Lives 9");
    c.historyDown();
    EXPECT_EQ(c.line(), "") << "past the newest the line is empty again";
}

TEST(ConsoleOverlay, BackspaceTakesWholeCharactersAndLinesStayBounded) {
    ConsoleOverlay c;
    c.type("caf\xC3\xA9");  // "café"
    // The é is two bytes, C3 A9. Removing a single byte would leave a stray C3 behind "caf".
    c.backspace();
    EXPECT_EQ(c.line(), "caf");
    std::string huge(ConsoleOverlay::kMaxLine + 10, 'x');
    c.type(huge);
    // The string is refused whole, not cut to the room that is left.
    EXPECT_EQ(c.line(), "caf") << "typing past the bound is refused";
    DrawList list;
    c.draw(list, 1280, 720, {});
    EXPECT_TRUE(list.empty()) << "closed, it draws nothing";
    c.setOpen(true);
    c.draw(list, 1280, 720, {"a log line"});
    ASSERT_FALSE(list.empty());
    // The input line is the last command in the list: a prompt, the typed text and an underscore
    // as cursor.
    EXPECT_EQ(list.back().text, "> caf_");
}

}  // namespace
}  // namespace wattle::test

// The drop-down console's line, history and answers, and its lines wrapped to the screen.
#include <gtest/gtest.h>

#include "engine/ui/ConsoleOverlay.h"
#include "engine/ui/Fonts.h"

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
    c.backspace();
    EXPECT_EQ(c.line(), "caf");
    std::string huge(ConsoleOverlay::kMaxLine + 10, 'x');
    c.type(huge);
    EXPECT_EQ(c.line(), "caf") << "typing past the bound is refused";
    DrawList list;
    Fonts fonts;  // unloaded: the lines are drawn unwrapped
    c.draw(list, fonts, 1280, 720, {});
    EXPECT_TRUE(list.empty()) << "closed, it draws nothing";
    c.setOpen(true);
    c.draw(list, fonts, 1280, 720, {"a log line"});
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.back().text, "> caf_");
}

TEST(ConsoleOverlay, AWholeLineFromATextFieldIsCutOnACharactersEdge) {
    ConsoleOverlay c;
    c.setLine("set Lives 9");
    EXPECT_EQ(c.line(), "set Lives 9");
    // An e-acute (two bytes) across the bound goes whole.
    std::string text(ConsoleOverlay::kMaxLine - 1, 'x');
    c.setLine(text + "\xC3\xA9");
    EXPECT_EQ(c.line(), text);
}

TEST(ConsoleOverlay, LinesWiderThanTheScreenAreWrappedAndTheInputShowsItsEnd) {
    Fonts fonts;
    if (Result<> loaded = fonts.load({}); !loaded)
        GTEST_SKIP() << "no fonts: " << loaded.error();
    const float size = 20, width = 300;
    struct Case {
        std::string text;
        bool spacesKept;  // the rows joined with spaces give the text back
    };
    const Case cases[] = {
        {"Scene: loading Level1 with 4 turkeys, 2 medkits and 3 ammunition kits in the layout",
         true},
        {std::string(120, 'w'), false},  // one word wider than the row: broken anywhere
        {"caf\xC3\xA9 caf\xC3\xA9 caf\xC3\xA9 caf\xC3\xA9 caf\xC3\xA9 caf\xC3\xA9 caf\xC3\xA9 "
         "caf\xC3\xA9",
         true},
        {"short", true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> rows = ConsoleOverlay::wrap(fonts, c.text, width, size);
        std::string joined;
        for (const std::string& r : rows) {
            EXPECT_LE(fonts.measure(r, size, false), width) << r;
            EXPECT_FALSE(r.empty());
            EXPECT_NE(static_cast<unsigned char>(r[0]) & 0xC0, 0x80u) << "a character cut: " << r;
            joined += (joined.empty() || !c.spacesKept ? "" : " ") + r;
        }
        EXPECT_EQ(joined, c.text);
        EXPECT_EQ(rows.size() > 1, fonts.measure(c.text, size, false) > width) << c.text;
    }

    // Drawn: no row wider than the panel's text, and a long typed line shows its end.
    ConsoleOverlay console;
    console.setOpen(true);
    console.setLine(std::string(200, 'a') + "END");
    DrawList list;
    console.draw(list, fonts, 400, 800, {cases[0].text});
    float rowWidth = 400 - ConsoleOverlay::textSize(800);
    int rows = 0;
    for (const DrawCommand& d : list) {
        if (d.kind != DrawCommand::Kind::Text)
            continue;
        EXPECT_LE(fonts.measure(d.text, d.pixelSize, false), rowWidth) << d.text;
        rows += d.source == "console";
    }
    EXPECT_GE(rows, 2) << "the long log line in rows";
    ASSERT_EQ(list.back().source, "console input");
    EXPECT_TRUE(list.back().text.ends_with("END_")) << list.back().text;
}

}  // namespace
}  // namespace wattle::test

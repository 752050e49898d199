// Turning the interface's draw list into draw calls: each kind of draw to its own program, text
// of one font atlas in one call, later commands moved into an earlier call only past what they do
// not overlap (so the picture is that of the list drawn in order), nothing for what leaves no
// mark; a last colour over the whole window taken out and mixed into what it covers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/Fonts.h"
#include "engine/ui/UiBatches.h"

namespace wattle::test {
namespace {

class UiBatches : public ::testing::Test {
protected:
    Fonts fonts;
    UiBatches() { (void)fonts.load({}); }
    static DrawCommand rect(ScreenRect r, float radius = 0, Color color = {1, 1, 1, 0.5f}) {
        DrawCommand c;
        c.rect = r;
        c.radius = radius;
        c.color = color;
        return c;
    }
    static DrawCommand text(ScreenRect r, const std::string& s, float size = 20) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Text;
        c.rect = r;
        c.text = s;
        c.pixelSize = size;
        c.color = {1, 1, 1, 1};
        c.outline = 1;
        c.outlineColor = {0, 0, 0, 0.6f};
        return c;
    }
    static std::vector<UiProgram> programs(const std::vector<UiBatch>& batches) {
        std::vector<UiProgram> out;
        for (const UiBatch& b : batches) out.push_back(b.program);
        return out;
    }
};

TEST_F(UiBatches, EachKindOfDrawGoesToItsOwnProgram) {
    if (!fonts.loaded())
        GTEST_SKIP() << "no fonts";
    DrawCommand ring;
    ring.kind = DrawCommand::Kind::Ring;
    ring.rect = {0, 200, 50, 50};
    ring.color = {1, 1, 1, 1};
    ring.fraction = 0.3f;
    ring.thickness = 6;
    DrawCommand outlineOnly = rect({0, 300, 50, 50});
    outlineOnly.color = {0, 0, 0, 0};
    outlineOnly.outline = 3;
    outlineOnly.outlineColor = {1, 1, 0, 1};
    struct Case {
        const char* what;
        DrawCommand command;
        std::vector<UiProgram> programs;
    };
    const Case cases[] = {
        {"square panel", rect({0, 0, 100, 40}), {UiProgram::Solid}},
        {"panel off the pixel grid", rect({0.5f, 0, 100, 40.25f}), {UiProgram::Flat}},
        {"rounded button", rect({0, 50, 100, 40}, 8), {UiProgram::Rounded}},
        {"focus outline", outlineOnly, {UiProgram::Rounded}},
        {"ring", ring, {UiProgram::Ring}},
        {"label", text({0, 100, 200, 30}, "Score"), {UiProgram::Text}},
        {"faded out panel", rect({0, 0, 100, 40}, 8, {1, 1, 1, 0}), {}},
        {"empty label", text({0, 100, 200, 30}, ""), {}},
        {"zero-sized panel", rect({0, 0, 0, 40}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<UiBatch> batches = buildUiBatches({c.command}, fonts);
        EXPECT_EQ(programs(batches), c.programs);
        for (const UiBatch& b : batches) EXPECT_EQ(b.vertices.size() % 3, 0u);
    }
    // Text: the outline's eight copies under the glyphs, six vertices a glyph each.
    std::vector<UiBatch> label = buildUiBatches({text({0, 100, 200, 30}, "Ab")}, fonts);
    ASSERT_EQ(label.size(), 1u);
    EXPECT_EQ(label[0].vertices.size(), 9u * 2 * 6);
    EXPECT_NE(label[0].atlas, nullptr);
}

TEST_F(UiBatches, CommandsJoinAnEarlierCallOnlyPastWhatTheyDoNotOverlap) {
    if (!fonts.loaded())
        GTEST_SKIP() << "no fonts";
    using P = UiProgram;
    // A HUD: a panel with two labels on it, then a bar far away, then a third label.
    DrawList hud{rect({0, 0, 400, 100}), text({10, 10, 150, 30}, "Score: 0"),
                 rect({600, 600, 200, 20}), text({10, 50, 150, 30}, "Level: 1"),
                 text({600, 10, 150, 30}, "x 4")};
    std::vector<UiBatch> b = buildUiBatches(hud, fonts);
    EXPECT_EQ(programs(b), (std::vector<P>{P::Solid, P::Text}));
    EXPECT_EQ(b[1].covers.size(), 3u);  // every label in one call

    // A panel drawn over the first label hides it: the second label, on the panel, may not be
    // drawn before the panel.
    DrawList menu{text({10, 10, 150, 30}, "Behind"), rect({0, 0, 400, 100}),
                  text({10, 50, 150, 30}, "On top")};
    EXPECT_EQ(programs(buildUiBatches(menu, fonts)), (std::vector<P>{P::Text, P::Solid, P::Text}));

    // Another size is another atlas: its own call, in its place.
    DrawList sizes{text({0, 0, 150, 30}, "Small", 16), text({0, 40, 150, 40}, "Big", 32),
                   text({0, 90, 150, 30}, "Small again", 16)};
    std::vector<UiBatch> s = buildUiBatches(sizes, fonts);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_NE(s[0].atlas, s[1].atlas);
    EXPECT_EQ(s[0].covers.size(), 2u);
}

TEST_F(UiBatches, ALastColourOverTheWholeWindowIsMixedIntoWhatItCovers) {
    const Color red{1, 0, 0, 0.25f};
    const DrawCommand panel = rect({10, 10, 100, 40}, 0, {0, 0.4f, 1, 0.5f});
    const DrawCommand wash = rect({0, 0, 640, 360}, 0, red);
    DrawCommand rounded = wash;
    rounded.radius = 4;
    struct Case {
        const char* what;
        DrawList list;
        bool taken;
    };
    const Case cases[] = {
        {"over a panel", {panel, wash}, true},
        {"alone", {wash}, true},
        {"past the window's edges", {panel, rect({-5, -5, 700, 400}, 0, red)}, true},
        {"under a later panel", {wash, panel}, false},
        {"a pixel short of the window", {panel, rect({0, 0, 639, 360}, 0, red)}, false},
        {"with rounded corners", {panel, rounded}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<UiBatch> batches = buildUiBatches(c.list, fonts);
        std::vector<UiBatch> before = batches;
        Color taken = takeScreenWash(batches, 640, 360);
        if (!c.taken) {
            EXPECT_EQ(taken.a, 0);
            ASSERT_EQ(batches.size(), before.size());
            for (std::size_t i = 0; i < batches.size(); ++i)
                EXPECT_EQ(batches[i].vertices.size(), before[i].vertices.size());
            continue;
        }
        EXPECT_EQ(taken, red);
        std::size_t left = 0;
        for (const UiBatch& b : batches) left += b.vertices.size();
        EXPECT_EQ(left, c.list.size() == 2 ? 6u : 0u);  // the panel's quad alone
    }

    // The panel over a background, then the wash over both, comes out as the panel with the wash
    // mixed in over the background with the wash mixed in.
    std::vector<UiBatch> batches = buildUiBatches({panel, wash}, fonts);
    Color taken = takeScreenWash(batches, 640, 360);
    ASSERT_EQ(batches.size(), 1u);
    const UiVertex& v = batches[0].vertices[0];
    EXPECT_FLOAT_EQ(v.a, 0.5f);
    auto over = [](float src, float a, float dst) { return src * a + dst * (1 - a); };
    const float background[3] = {0.2f, 0.7f, 0.3f}, colour[3] = {0, 0.4f, 1};
    const float mixedColour[3] = {v.r, v.g, v.b}, washColour[3] = {taken.r, taken.g, taken.b};
    for (int k = 0; k < 3; ++k) {
        float drawnInOrder = over(washColour[k], red.a, over(colour[k], 0.5f, background[k]));
        float folded = over(mixedColour[k], 0.5f, over(washColour[k], taken.a, background[k]));
        EXPECT_NEAR(folded, drawnInOrder, 1e-6f);
    }
}

// A round shape's triangles hug it: every pixel its program gives any colour (the shape and its
// anti-aliased edge) is inside them, and the corners (and a ring's hole) it leaves clear are not
// drawn at all.
TEST_F(UiBatches, RoundShapesAreDrawnOnTrianglesThatHugThem) {
    DrawCommand ring;
    ring.kind = DrawCommand::Kind::Ring;
    ring.rect = {10, 20, 120, 120};
    ring.color = {1, 1, 1, 1};
    ring.thickness = 8;
    struct Case {
        const char* what;
        DrawCommand command;
        float radius;    // of the corners the program draws
        float atMost;    // of the rectangle's area the triangles may cover
        float hole = 0;  // a ring's inner radius
    };
    const Case cases[] = {
        {"a round button", rect({10, 20, 120, 120}, 60), 60, 0.85f},
        {"a ring", ring, 60, 0.5f, 52},
        {"a pill", rect({10, 20, 300, 64}, 200), 32, 0.97f},
        {"a panel's small corners", rect({10, 20, 300, 64}, 3), 3, 1.0f},
    };
    auto cross = [](float ax, float ay, float bx, float by, float px, float py) {
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<UiBatch> batches = buildUiBatches({c.command}, fonts);
        ASSERT_EQ(batches.size(), 1u);
        const std::vector<UiVertex>& v = batches[0].vertices;
        const ScreenRect& r = c.command.rect;
        auto covered = [&](float px, float py) {
            for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
                float a = cross(v[i].x, v[i].y, v[i + 1].x, v[i + 1].y, px, py);
                float b = cross(v[i + 1].x, v[i + 1].y, v[i + 2].x, v[i + 2].y, px, py);
                float d = cross(v[i + 2].x, v[i + 2].y, v[i].x, v[i].y, px, py);
                if ((a >= 0 && b >= 0 && d >= 0) || (a <= 0 && b <= 0 && d <= 0))
                    return true;
            }
            return false;
        };
        float area = 0;
        for (std::size_t i = 0; i + 2 < v.size(); i += 3)
            area +=
                std::abs(cross(v[i].x, v[i].y, v[i + 1].x, v[i + 1].y, v[i + 2].x, v[i + 2].y)) / 2;
        EXPECT_LE(area, c.atMost * r.w * r.h + 1);
        // The rounded program's distance to the edge; a pixel whose centre is under half a pixel
        // out still gets part of its colour.
        int missed = 0;
        for (float py = r.y + 0.5f; py < r.y + r.h; py += 1)
            for (float px = r.x + 0.5f; px < r.x + r.w; px += 1) {
                float qx = std::abs(px - r.cx()) - r.w / 2 + c.radius;
                float qy = std::abs(py - r.cy()) - r.h / 2 + c.radius;
                float d = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
                          std::min(std::max(qx, qy), 0.0f) - c.radius;
                float fromCentre = std::hypot(px - r.cx(), py - r.cy());
                bool coloured = d < 0.5f && (c.hole <= 0 || fromCentre > c.hole - 0.5f);
                if (coloured && !covered(px, py))
                    ++missed;
            }
        EXPECT_EQ(missed, 0);
    }
}

}  // namespace
}  // namespace wattle::test

// Laying the interface out: anchors, spans, own sizes, scaling with the screen and its density,
// touch targets, safe areas, menus set out anew on a phone, wrapping, hidden widgets, group
// opacity, slider fills; and the pointer acting on what was laid out.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceGroup.h"
#include "engine/ui/Markup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIFlow.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UiFocus.h"
#include "support/TestWorld.h"

namespace wattle::test {
namespace {

class CanvasTest : public WorldTest {
protected:
    CanvasTest() { (void)Fonts::of(*world).load({}); }
    SceneObject& widget(const std::string& name, Vec3 position, SceneObject* parent = nullptr) {
        SceneObject& o = world->createObject(name, parent);
        o.setLocalPosition(position);
        return o;
    }
    UIRect& rect(SceneObject& o, Vec3 anchor, Vec3 pivot, Vec3 size = {}) {
        UIRect& r = o.add<UIRect>();
        r.anchor = anchor;
        r.pivot = pivot;
        r.size = size;
        return r;
    }
    ScreenRect at(int w, int h, const SceneObject& o, float minTarget = 0) {
        Canvas& c = Canvas::of(*world);
        c.layout(*world, w, h, minTarget);
        auto r = c.rectOf(o);
        EXPECT_TRUE(r.has_value()) << o.name();
        return r.value_or(ScreenRect{});
    }
};

// Half a pixel of slack absorbs rounding in the scaled layout.
void expectRect(const ScreenRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.5f);
    EXPECT_NEAR(r.y, y, 0.5f);
    EXPECT_NEAR(r.w, w, 0.5f);
    EXPECT_NEAR(r.h, h, 0.5f);
}

TEST_F(CanvasTest, AnchorsPivotsAndSpansPlaceWidgetsOnAnyScreen) {
    SceneObject& corner = widget("Corner", {24, -22, 0});
    rect(corner, {0, 1, 0}, {0, 1, 0}, {200, 40, 0});
    corner.add<Image>();
    SceneObject& button = widget("Button", {0, 100, 0});
    button.add<Button>();
    SceneObject& span = widget("Span", {});
    // The anchors run from 0.5 to 1 across and from 0 to 0.25 up, which on 1280 by 720 is the
    // right half of the bottom quarter: x 640, y 540, 640 by 180.
    UIRect& s = rect(span, {0.5f, 0, 0}, {0.5f, 0.5f, 0});
    s.anchorMax = {1, 0.25f, 0};
    span.add<Image>();
    SceneObject& fill = widget("Fill", {});  // a plain image fills its parent
    fill.setParent(&corner, false);
    fill.add<Image>();

    expectRect(at(1280, 720, corner), 24, 22, 200, 40);
    // The centre (640, 360) is raised by 100, then half of the button's own 320 by 64 is taken off
    // to reach its top left corner.
    expectRect(at(1280, 720, button), 640 - 160, 360 - 100 - 32, 320, 64);
    expectRect(at(1280, 720, span), 640, 540, 640, 180);
    expectRect(at(1280, 720, fill), 24, 22, 200, 40);
    // Twice the height: everything in reference pixels doubles, anchors follow the edges.
    expectRect(at(2560, 1440, corner), 48, 44, 400, 80);
    expectRect(at(2560, 1440, button), 1280 - 320, 720 - 200 - 64, 640, 128);
    // A narrow screen scales by its width, so a 16:9 layout still fits across it.
    EXPECT_NEAR(at(960, 720, button).w, 320 * 0.75f, 0.5f);
}

TEST_F(CanvasTest, TouchTargetsNeverShrinkBelowTheMinimum) {
    SceneObject& small = widget("Small", {});
    rect(small, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {20, 20, 0});
    small.add<Button>();
    SceneObject& label = widget("Label", {0, 200, 0});
    label.add<Text>().text = "Hi";
    EXPECT_NEAR(at(1280, 720, small).w, 20, 0.5f);
    ScreenRect r = at(1280, 720, small, 57);  // 9 mm at 160 dots per inch
    EXPECT_NEAR(r.w, 57, 0.5f);
    EXPECT_NEAR(r.h, 57, 0.5f);
    EXPECT_LT(at(1280, 720, label, 57).w, 57) << "labels take no presses and keep their size";
}

TEST_F(CanvasTest, HiddenWidgetsAreNotDrawnAndGroupsFadeTheirChildren) {
    SceneObject& panel = widget("Panel", {});
    panel.add<InterfaceGroup>().alpha = 0.5f;
    panel.add<Image>().color = {1, 1, 1, 0.8f};
    SceneObject& caption = widget("Caption", {}, &panel);
    caption.add<Text>().text = "Paused";
    SceneObject& gone = widget("Gone", {});
    gone.add<Image>();
    // The button itself stays shown; only its parent is hidden, which must be enough to keep it
    // from taking presses.
    SceneObject& under = widget("Under", {}, &gone);
    under.add<Button>();
    gone.setShown(false);

    Canvas& c = Canvas::of(*world);
    c.layout(*world, 1280, 720);
    bool sawPanel = false, sawCaption = false;
    for (const DrawCommand& d : c.drawList()) {
        EXPECT_EQ(d.source.find("Gone"), std::string::npos) << d.source;
        if (d.source == "Panel") {
            sawPanel = true;
            // The group's 0.5 multiplies the image's own 0.8.
            EXPECT_NEAR(d.color.a, 0.4f, 1e-4);
        }
        if (d.source == "Panel/Caption" && d.kind == DrawCommand::Kind::Text) {
            sawCaption = true;
            EXPECT_NEAR(d.color.a, 0.5f, 1e-4);
            EXPECT_EQ(d.text, "Paused");
        }
    }
    EXPECT_TRUE(sawPanel);
    EXPECT_TRUE(sawCaption);
    EXPECT_TRUE(c.interactive().empty()) << "a hidden button takes no presses";
}

TEST_F(CanvasTest, ASliderLaysItsFillOverTheValuesFraction) {
    SceneObject& bar = widget("Bar", {});
    rect(bar, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {400, 40, 0});
    Slider& slider = bar.add<Slider>();
    slider.maxValue = 100;
    slider.value = 25;
    slider.interactable = false;
    SceneObject& fill = widget("Fill", {}, &bar);
    fill.add<Image>();
    slider.fill = &fill;
    // The bar is centred, so it starts at 640 - 200 = 440; a value of 25 out of 100 fills a
    // quarter of its 400 units.
    expectRect(at(1280, 720, fill), 440, 340, 100, 40);
}

TEST_F(CanvasTest, ThePointerClicksButtonsFlipsTogglesAndDragsSliders) {
    int clicks = 0;
    SceneObject& button = widget("Button", {0, 0, 0});
    Button& b = button.add<Button>();
    (void)b;
    // Placed 200 below the centre, so it is hit at y 560; the toggle, 150 above, is hit at y 210.
    SceneObject& other = widget("Other", {0, -200, 0});
    other.add<Button>();
    SceneObject& toggle = widget("Toggle", {0, 150, 0});
    Toggle& t = toggle.add<Toggle>();
    SceneObject& slide = widget("Slide", {0, 250, 0});
    Slider& s = slide.add<Slider>();

    Canvas& c = Canvas::of(*world);
    c.layout(*world, 1280, 720);
    UiFocus focus(c);
    // Pressed on one button and let go on another: nothing.
    focus.pointerDown(640, 360);
    EXPECT_FALSE(focus.pointerUp(640, 560));
    // A disabled button ignores a full click.
    b.interactable = false;
    // Laid out again so that the press meets the changed interactable flag.
    c.layout(*world, 1280, 720);
    focus.pointerDown(640, 360);
    EXPECT_FALSE(focus.pointerUp(640, 360));
    b.interactable = true;
    c.layout(*world, 1280, 720);
    focus.pointerDown(640, 360);
    // pointerUp's true counts as 1, so the sum is the number of accepted clicks.
    clicks += focus.pointerUp(640, 360);
    EXPECT_EQ(clicks, 1);

    focus.pointerDown(640, 210);
    EXPECT_TRUE(focus.pointerUp(640, 210));
    EXPECT_TRUE(t.isOn);

    ScreenRect r = *c.rectOf(slide);
    focus.pointerDown(r.x + r.w * 0.25f, r.cy());
    // The press lands at a quarter and the drag ends at three quarters, so 0.75 proves the value
    // followed the move.
    focus.pointerMove(r.x + r.w * 0.75f, r.cy());
    focus.pointerUp(r.x + r.w * 0.75f, r.cy());
    EXPECT_NEAR(s.value, 0.75f, 1e-3);
}

TEST_F(CanvasTest, ATouchScreenIsSizedByItsDensityAndADesktopKeepsItsDesign) {
    SceneObject& button = widget("Button", {});
    button.add<Button>();
    SceneObject& box = widget("Box", {0, 100, 0});
    box.add<Toggle>();
    struct Case {
        const char* name;
        int w, h;
        CanvasScreen screen;
        float scale;  // drawable pixels per reference pixel
        bool compact;
    } cases[] = {
        {"desktop", 1280, 720, {}, 1, false},
        {"desktop, dense but not touched", 2560, 1440, {2, 0, 0, 0, 0, false}, 2, false},
        {"phone upright", 1170, 2532, {3, 0, 0, 0, 0, true}, 2.25f, true},
        {"phone sideways", 2532, 1170, {3, 0, 0, 0, 0, true}, 2.25f, true},
        {"tablet sideways, its design fits", 2560, 1600, {2, 0, 0, 0, 0, true}, 2, false},
    };
    Canvas& c = Canvas::of(*world);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c.setScreen(k.screen);
        ScreenRect b = at(k.w, k.h, button), t = at(k.w, k.h, box);
        EXPECT_NEAR(c.scale(), k.scale, 1e-3);
        EXPECT_EQ(c.compact(), k.compact);
        EXPECT_NEAR(b.h, 64 * k.scale, 0.5f);
        if (k.screen.touch)
            EXPECT_GE(t.w + 0.5f, 48 * k.screen.density) << "a finger's 48 CSS pixels at least";
        else
            EXPECT_NEAR(t.w, 44 * k.scale, 0.5f) << "no touch: the authored size";
    }
    c.setScreen({});
}

TEST_F(CanvasTest, TheSafeAreaKeepsWidgetsOffTheCutOutsAndBackdropsReachTheEdges) {
    SceneObject& screen = widget("Screen", {});
    screen.add<Image>().color = {0, 0, 0, 0.5f};
    SceneObject& corner = widget("Corner", {10, -10, 0}, &screen);
    rect(corner, {0, 1, 0}, {0, 1, 0}, {100, 40, 0});
    corner.add<Image>();
    Canvas& c = Canvas::of(*world);
    c.setScreen({1, 60, 30, 60, 20, false});
    expectRect(at(1280, 720, corner), 70, 40, 100, 40);
    expectRect(c.safeArea(), 60, 30, 1160, 670);
    bool edgeToEdge = false;
    for (const DrawCommand& d : c.drawList())
        if (d.source == "Screen")
            edgeToEdge = d.rect.x == 0 && d.rect.y == 0 && d.rect.w == 1280 && d.rect.h == 720;
    EXPECT_TRUE(edgeToEdge) << "the backdrop is drawn round the cut-outs";
    c.setScreen({});
}

// A settings page of four labelled rows and a button, authored for a desktop.
TEST_F(CanvasTest, AFlowSetsRowsOutAnewOnlyWhereTheDesignNoLongerFits) {
    SceneObject& page = widget("Page", {});
    page.add<UIFlow>();
    std::vector<SceneObject*> controls, labels;
    for (int i = 0; i < 4; ++i) {
        SceneObject& row = widget("Row" + std::to_string(i), {-40, 160.0f - 60 * i, 0}, &page);
        if (i % 2)
            row.add<Toggle>();
        else
            rect(row, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {300, 28, 0}), row.add<Slider>();
        SceneObject& label = widget("Label", {-440, 0, 0}, &row);
        label.add<Text>().text = "The setting number " + std::to_string(i) + " here";
        controls.push_back(&row);
        labels.push_back(&label);
    }
    SceneObject& done = widget("Done", {0, -200, 0}, &page);
    done.add<Button>();
    SceneObject& backing = widget("Backing", {0, 0, 0}, &page);
    rect(backing, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {600, 500, 0});
    backing.add<Image>();
    controls.push_back(&done);

    Canvas& c = Canvas::of(*world);
    // The desktop keeps the authored places.
    expectRect(at(1280, 720, *controls[1]), 640 - 40 - 22, 360 - 100 - 22, 44, 44);
    EXPECT_TRUE(c.rectOf(backing).has_value());

    struct Case {
        const char* name;
        int w, h;
        bool labelsAbove;  // of the sliders
    } cases[] = {{"phone upright", 1170, 2532, true}, {"phone sideways", 2532, 1170, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c.setScreen({3, 0, 0, 0, 0, true});
        c.layout(*world, k.w, k.h);
        EXPECT_FALSE(c.rectOf(backing).has_value()) << "a bare backdrop is left out";
        std::vector<ScreenRect> all;
        for (std::size_t i = 0; i < controls.size(); ++i) {
            ScreenRect r = *c.rectOf(*controls[i]);
            EXPECT_GE(std::min(r.w, r.h) + 0.5f, 48 * 3.0f);
            all.push_back(r);
            if (i < labels.size()) {
                ScreenRect l = *c.rectOf(*labels[i]);
                all.push_back(l);
                // Upright, a slider's row is too wide for its label beside it; a box's is not.
                if (k.labelsAbove && i % 2 == 0)
                    EXPECT_LE(l.y + l.h, r.y + 0.5f) << "row " << i;
                else
                    EXPECT_LE(l.x + l.w, r.x + 0.5f) << "row " << i;
            }
        }
        for (const ScreenRect& r : all)
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= k.w && r.y + r.h <= k.h);
        for (std::size_t i = 0; i < all.size(); ++i)
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                const ScreenRect &a = all[i], &b = all[j];
                bool apart = a.x + a.w <= b.x + 0.5f || b.x + b.w <= a.x + 0.5f ||
                             a.y + a.h <= b.y + 0.5f || b.y + b.h <= a.y + 0.5f;
                EXPECT_TRUE(apart) << i << " and " << j;
            }
    }
    c.setScreen({});
}

TEST_F(CanvasTest, ALineTooLongForAPhoneWrapsAndADesktopKeepsItOnOne) {
    SceneObject& line = widget("Line", {});
    line.add<Text>().text = "Levels 1 and 2 are played with the pistol. Weapons unlock later.";
    Canvas& c = Canvas::of(*world);
    auto lines = [&] {
        std::set<float> rows;
        for (const DrawCommand& d : c.drawList())
            if (d.kind == DrawCommand::Kind::Text)
                rows.insert(d.rect.y);
        return rows.size();
    };
    c.layout(*world, 1280, 720);
    EXPECT_EQ(lines(), 1u);
    c.setScreen({3, 0, 0, 0, 0, true});
    ScreenRect r = at(1170, 2532, line);
    EXPECT_GE(lines(), 2u);
    EXPECT_LE(r.w, 1170.0f);
    for (const DrawCommand& d : c.drawList()) EXPECT_LE(d.rect.x + d.rect.w, 1170.5f) << d.text;
    c.setScreen({});
}

TEST_F(CanvasTest, AnOpaquePanelTakesThePressesMeantForWhatIsBeneath) {
    SceneObject& under = widget("Under", {});
    under.add<Button>();
    SceneObject& panel = widget("Panel", {});
    panel.add<Image>().color = {0.1f, 0.1f, 0.1f, 1};
    SceneObject& glass = widget("Glass", {});
    glass.add<Image>().color = {0, 0, 0, 0.5f};
    SceneObject& over = widget("Over", {0, 200, 0}, &panel);
    over.add<Button>();
    Canvas& c = Canvas::of(*world);
    c.layout(*world, 1280, 720);
    UiFocus focus(c);
    focus.pointerDown(640, 360);
    EXPECT_FALSE(focus.pointerUp(640, 360)) << "the button under the panel";
    focus.pointerDown(640, 160);
    EXPECT_TRUE(focus.pointerUp(640, 160)) << "the panel's own button, under a glass";
    panel.setShown(false);
    c.layout(*world, 1280, 720);
    focus.pointerDown(640, 360);
    EXPECT_TRUE(focus.pointerUp(640, 360)) << "the panel gone";
}

TEST(Markup, RichTextRunsAsAnAuthorWritesThem) {
    struct Case {
        const char* text;
        std::vector<std::string> runs;
        int boldRun;  // index of a run that must be bold, -1 for none
    };
    // An unclosed tag holds to the end of the text, while an unknown tag or a malformed colour
    // stays in the run as plain characters.
    const Case cases[] = {
        {"Score: 10", {"Score: 10"}, -1},
        {"<b>High</b> score", {"High", " score"}, 0},
        {"<color=#ff0000>red</color> and <size=40>big</size>", {"red", " and ", "big"}, -1},
        {"<b>unclosed", {"unclosed"}, 0},
        {"a < b and <nope>", {"a < b and <nope>"}, -1},
        {"<color=#zz0000>x</color>", {"<color=#zz0000>x</color>"}, -1},
    };
    for (const Case& c : cases) {
        auto runs = parseMarkup(c.text, {1, 1, 1, 1}, 24, false);
        std::vector<std::string> texts;
        for (auto& r : runs) texts.push_back(r.text);
        EXPECT_EQ(texts, c.runs) << c.text;
        if (c.boldRun >= 0) {
            EXPECT_TRUE(runs[static_cast<std::size_t>(c.boldRun)].bold) << c.text;
        }
    }
    auto coloured = parseMarkup("<color=#ff000080>r</color>", {1, 1, 1, 1}, 24, false);
    // The last two of the eight hex digits are alpha: 80 is 128 of 255.
    EXPECT_EQ(coloured[0].color, (Color{1, 0, 0, 128.0f / 255}));
    EXPECT_EQ(parseMarkup("<size=40>b</size>", {}, 24, false)[0].size, 40);
}

}  // namespace
}  // namespace wattle::test

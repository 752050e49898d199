// Laying the interface out: anchors, spans, own sizes, scaling with the screen, touch targets,
// hidden widgets, group opacity, slider fills; and the pointer acting on what was laid out.
#include <gtest/gtest.h>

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
    UIRect& s = rect(span, {0.5f, 0, 0}, {0.5f, 0.5f, 0});
    s.anchorMax = {1, 0.25f, 0};
    span.add<Image>();
    SceneObject& fill = widget("Fill", {});  // a plain image fills its parent
    fill.setParent(&corner, false);
    fill.add<Image>();

    expectRect(at(1280, 720, corner), 24, 22, 200, 40);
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
    expectRect(at(1280, 720, fill), 440, 340, 100, 40);
}

TEST_F(CanvasTest, ThePointerClicksButtonsFlipsTogglesAndDragsSliders) {
    int clicks = 0;
    SceneObject& button = widget("Button", {0, 0, 0});
    Button& b = button.add<Button>();
    (void)b;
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
    c.layout(*world, 1280, 720);
    focus.pointerDown(640, 360);
    EXPECT_FALSE(focus.pointerUp(640, 360));
    b.interactable = true;
    c.layout(*world, 1280, 720);
    focus.pointerDown(640, 360);
    clicks += focus.pointerUp(640, 360);
    EXPECT_EQ(clicks, 1);

    focus.pointerDown(640, 210);
    EXPECT_TRUE(focus.pointerUp(640, 210));
    EXPECT_TRUE(t.isOn);

    ScreenRect r = *c.rectOf(slide);
    focus.pointerDown(r.x + r.w * 0.25f, r.cy());
    focus.pointerMove(r.x + r.w * 0.75f, r.cy());
    focus.pointerUp(r.x + r.w * 0.75f, r.cy());
    EXPECT_NEAR(s.value, 0.75f, 1e-3);
}

TEST(Markup, RichTextRunsAsAnAuthorWritesThem) {
    struct Case {
        const char* text;
        std::vector<std::string> runs;
        int boldRun;  // index of a run that must be bold, -1 for none
    };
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
    EXPECT_EQ(coloured[0].color, (Color{1, 0, 0, 128.0f / 255}));
    EXPECT_EQ(parseMarkup("<size=40>b</size>", {}, 24, false)[0].size, 40);
}

}  // namespace
}  // namespace wattle::test

// A controller or the arrow keys on the options panel: each direction from each widget lands
// where a player expects, left and right move the quality slider, and A or Enter confirms.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFocus.h"
#include "game/GameWorld.h"

namespace wattle::test {
namespace {

class OptionsFocus : public GameWorldTest {
protected:
    OptionsFocus() {
        (void)Fonts::of(*world).load({});
        SceneObject& panel = world->copy(world->scenes().templateByName("OptionsPanel"));
        root = panel.name();
        frames(1);
        canvas().layout(*world, 1280, 720);
    }
    Canvas& canvas() { return Canvas::of(*world); }
    SceneObject* named(const std::string& child) { return world->find(root + "/" + child); }
    std::string focusedName() {
        SceneObject* f = canvas().focused.get();
        return f ? f->name() : "";
    }
    std::string root;
};

TEST_F(OptionsFocus, EachArrowFromEachWidgetLandsWhereAPlayerExpects) {
    using D = UiFocus::Direction;
    UiFocus focus(canvas());
    focus.navigate(D::Down);
    EXPECT_EQ(focusedName(), "Quality") << "the first press focuses the topmost widget";
    struct Case {
        const char* from;
        D direction;
        const char* to;
    };
    // The controller button shows only with a controller connected; here there is none.
    const Case cases[] = {
        {"Quality", D::Up, "Quality"},
        {"Quality", D::Down, "Show FPS"},
        {"Show FPS", D::Up, "Quality"},
        {"Show FPS", D::Down, "Invert Look"},
        {"Show FPS", D::Left, "Show FPS"},
        {"Show FPS", D::Right, "Show FPS"},
        {"Invert Look", D::Up, "Show FPS"},
        {"Invert Look", D::Down, "More"},
        {"More", D::Up, "Invert Look"},
        {"More", D::Down, "Done"},
        {"Done", D::Up, "More"},
        {"Done", D::Down, "Done"},
        {"Done", D::Left, "Done"},
        {"Done", D::Right, "Done"},
    };
    for (const Case& c : cases) {
        SceneObject* from = named(c.from);
        ASSERT_NE(from, nullptr) << c.from;
        canvas().focused = from;
        focus.navigate(c.direction);
        EXPECT_EQ(focusedName(), c.to) << "from " << c.from;
    }
}

TEST_F(OptionsFocus, SidewaysOnTheSliderMovesItAndConfirmFlipsAToggle) {
    using D = UiFocus::Direction;
    UiFocus focus(canvas());
    Slider* quality = named("Quality")->get<Slider>();
    ASSERT_NE(quality, nullptr);
    float before = quality->value;
    canvas().focused = named("Quality");
    focus.navigate(D::Right);
    EXPECT_GT(quality->value, before);
    EXPECT_EQ(focusedName(), "Quality");
    focus.navigate(D::Left);
    EXPECT_FLOAT_EQ(quality->value, before);

    Toggle* fps = named("Show FPS")->get<Toggle>();
    bool was = fps->isOn;
    canvas().focused = named("Show FPS");
    EXPECT_TRUE(focus.submit());
    EXPECT_NE(fps->isOn, was);
}

}  // namespace
}  // namespace wattle::test

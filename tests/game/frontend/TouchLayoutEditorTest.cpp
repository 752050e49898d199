// The touch layout editor by touch: a control dragged and resized where the player wants it,
// kept within the screen, the change the level's at once and in the settings file after Done;
// the stick's resting ring placed and sized the same way; Reset puts the default layout back.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/input/InputDevices.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFocus.h"
#include "game/GameWorld.h"
#include "game/frontend/GameSettings.h"
#include "game/frontend/TitleScreen.h"
#include "game/frontend/TouchZones.h"
#include "game/frontend/UI_TouchLayoutEditor.h"

namespace wattle::test {
namespace {

constexpr int kW = 2532, kH = 1170;  // a phone sideways at 3 pixels a CSS pixel

class TouchLayoutEditor : public GameWorldTest {
protected:
    TouchLayoutEditor() {
        (void)Fonts::of(*world).load({});
        path = settingsPathBeside(prefsPath.string());
        fs::remove(path);
        gameSettingsPath() = path;
        GameSettings::current() = {};
    }
    ~TouchLayoutEditor() override {
        gameSettingsPath().clear();
        GameSettings::current() = {};
        std::error_code ec;
        fs::remove(path, ec);
    }
    Canvas& canvas() { return Canvas::of(*world); }
    // One frame on the phone's screen, laid out first as the window does.
    void frame() {
        canvas().setScreen({3, 0, 0, 0, 0, true});
        canvas().layout(*world, kW, kH);
        frames(1);
    }
    UI_TouchLayoutEditor& open() {
        world->scenes().loadNow("Title");
        frame();
        world->findComponent<TitleScreen>()->ButtonClick_GraphicsOptions();
        frame();
        UI_TouchLayoutEditor& editor = *world->findComponent<UI_TouchLayoutEditor>(true);
        editor.ButtonClicked_Open();
        frame();
        frame();
        return editor;
    }
    ScreenRect rectOf(const std::string& path) {
        SceneObject* o = world->find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? canvas().rectOf(*o).value_or(ScreenRect{}) : ScreenRect{};
    }
    // A finger down on (x, y), moved by (dx, dy) over a few frames, and lifted.
    void drag(UiFocus& focus, float x, float y, float dx, float dy) {
        focus.pointerDown(x, y);
        frame();
        for (int i = 1; i <= 4; ++i) {
            focus.pointerMove(x + dx * i / 4, y + dy * i / 4);
            frame();
        }
        focus.pointerUp(x + dx, y + dy);
        frame();
    }
    std::string path;
};

const char* kFire = "Title Screen/Options Panel/Touch Layout/Preview/Fire Zone";

TEST_F(TouchLayoutEditor, DraggingAndResizingByTouchIsTheLevelsAtOnceAndSavedByDone) {
    UI_TouchLayoutEditor& editor = open();
    UiFocus focus(canvas());
    ScreenRect before = rectOf(kFire);
    ASSERT_GT(before.w, 0);
    drag(focus, before.cx(), before.cy(), -900, -150);  // up and left, clear of the others
    ScreenRect after = rectOf(kFire);
    EXPECT_NEAR(after.cx() - before.cx(), -900, 3);
    EXPECT_NEAR(after.cy() - before.cy(), -150, 3);
    EXPECT_EQ(editor.selected(), "Fire");
    const float s = canvas().scale();
    EXPECT_NEAR(GameSettings::current().touchFireX, -900 / s, 1);
    EXPECT_NEAR(GameSettings::current().touchFireY, 150 / s, 1);

    // Size: the slider of the control last touched.
    Slider& size =
        *world->find("Title Screen/Options Panel/Touch Layout/Panel/Size")->get<Slider>();
    size.setValue(150);
    frame();
    frame();
    EXPECT_NEAR(rectOf(kFire).w, before.w * 1.5f, 2);
    for (const DrawCommand& d : canvas().drawList())
        if (d.source == kFire) {
            EXPECT_NEAR(d.radius, d.rect.w / 2, 1) << "still round";
        }
    EXPECT_FLOAT_EQ(GameSettings::current().touchFireSize, 1.5f);
    Slider& opacity =
        *world->find("Title Screen/Options Panel/Touch Layout/Panel/Opacity")->get<Slider>();
    opacity.setValue(40);
    EXPECT_FLOAT_EQ(GameSettings::current().touchOpacity, 0.4f);

    // Dragged far past the edge, it stops there.
    ScreenRect fire = rectOf(kFire);
    drag(focus, fire.cx(), fire.cy(), 5000, 0);
    fire = rectOf(kFire);
    EXPECT_NEAR(fire.x + fire.w, kW, 3) << "kept on the screen";

    editor.ButtonClicked_Done();
    std::ifstream in(path);
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(doc.is_object());
    EXPECT_FLOAT_EQ(doc["touchFireSize"].get<float>(), 1.5f);
    EXPECT_FLOAT_EQ(doc["touchOpacity"].get<float>(), 0.4f);
    EXPECT_EQ(loadGameSettings(path), GameSettings::current());

    // In a level the Fire button is where it was put, and presses there.
    startLevel("Level1");
    frame();
    frame();
    ScreenRect inLevel = rectOf("Overlay/Touch Controls/Fire Zone");
    EXPECT_NEAR(inLevel.x, fire.x, 3);
    EXPECT_NEAR(inLevel.w, fire.w, 3);
    // (The game's wiring does this after each frame's steps.)
    InputDevices::of(*world).setTouchControlsShown(true);
    followTouchZones(*world);
    bool found = false;
    for (const TouchButton& b : InputDevices::of(*world).touchButtons())
        if (b.action == "Fire") {
            found = true;
            EXPECT_NEAR(b.rect.x * kW, inLevel.x, 1);
            EXPECT_NEAR(b.rect.w * kW, inLevel.w, 1);
        }
    EXPECT_TRUE(found);

    // A finger on it: the button grows a little while it holds.
    SDL_Event down{};
    down.type = SDL_FINGERDOWN;
    down.tfinger.fingerId = 1;
    down.tfinger.x = inLevel.cx() / kW;
    down.tfinger.y = inLevel.cy() / kH;
    InputDevices::of(*world).handle(down);
    frame();
    frame();
    EXPECT_TRUE(InputDevices::of(*world).touchHeld("Fire"));
    EXPECT_NEAR(rectOf("Overlay/Touch Controls/Fire Zone").w, inLevel.w * 1.08f, 3);
}

// The stick by its resting ring: dragged, kept within its half of the screen, sized; in a level
// it rests there at that size, and that size is the stick's travel.
TEST_F(TouchLayoutEditor, TheStickRestsWhereItIsPutAtTheSizeChosen) {
    UI_TouchLayoutEditor& editor = open();
    UiFocus focus(canvas());
    const char* ring = "Title Screen/Options Panel/Touch Layout/Preview/Move Stick Zone/Ring";
    ScreenRect before = rectOf(ring);
    ASSERT_GT(before.w, 0);
    drag(focus, before.cx(), before.cy(), 150, 200);
    ScreenRect after = rectOf(ring);
    EXPECT_NEAR(after.cx() - before.cx(), 150, 3);
    EXPECT_NEAR(after.cy() - before.cy(), 200, 3);
    EXPECT_EQ(editor.selected(), "Stick");
    world->find("Title Screen/Options Panel/Touch Layout/Panel/Size")->get<Slider>()->setValue(125);
    frame();
    frame();
    EXPECT_NEAR(rectOf(ring).w, before.w * 1.25f, 2);
    after = rectOf(ring);
    drag(focus, after.cx(), after.cy(), 3000, 0);
    after = rectOf(ring);
    EXPECT_NEAR(after.x + after.w, kW / 2.0f, 3) << "kept on the stick's half";
    const TouchPlace placed = *GameSettings::current().touchPlace("Stick");
    EXPECT_FLOAT_EQ(placed.size, 1.25f);

    startLevel("Level1");
    frame();
    frame();
    frame();  // the ring is placed from its zone as last laid out
    ScreenRect inLevel = rectOf("Overlay/Touch Controls/Move Stick Zone/Ring");
    EXPECT_NEAR(inLevel.cx(), after.cx(), 3);
    EXPECT_NEAR(inLevel.cy(), after.cy(), 3);
    EXPECT_NEAR(inLevel.w, after.w, 2);
    EXPECT_NEAR(InputDevices::of(*world).bindings().stickRadius * kH, inLevel.w / 2, 2)
        << "the ring is the stick's travel";
}

TEST_F(TouchLayoutEditor, ResetPutsTheDefaultLayoutBack) {
    GameSettings::current().setTouchPlace("Reload", {40, 40, 0.75f});
    GameSettings::current().setTouchPlace("Stick", {-30, 60, 1.5f});
    GameSettings::current().touchOpacity = 0.3f;
    UI_TouchLayoutEditor& editor = open();
    editor.ButtonClicked_Reset();
    EXPECT_EQ(GameSettings::current().touchPlace("Reload"), TouchPlace{});
    EXPECT_EQ(GameSettings::current().touchPlace("Stick"), TouchPlace{});
    EXPECT_FLOAT_EQ(GameSettings::current().touchOpacity, 1);
}

TEST_F(TouchLayoutEditor, UprightItAsksForThePhoneToBeTurned) {
    open();
    canvas().setScreen({3, 0, 0, 0, 0, true});
    canvas().layout(*world, kH, kW);
    frames(1);
    EXPECT_NE(world->find("Title Screen/Options Panel/Touch Layout/Turn"), nullptr);
    EXPECT_EQ(world->find("Title Screen/Options Panel/Touch Layout/Preview"), nullptr);
}

}  // namespace
}  // namespace wattle::test

// Every screen laid out at the aspects a player has, from a 4:3 tablet to 21:9 and a tall phone,
// and on touch screens from a small phone to a tablet either way up: each label and control lies
// inside the screen (its safe area), and none covers another (a button's own label aside); by
// touch every control takes a finger and every text reads.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/ForScreen.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/GameWorld.h"
#include "game/flow/SelectWeapon.h"
#include "game/flow/UI_LevelComplete.h"
#include "game/frontend/TitleScreen.h"
#include "game/frontend/UI_TouchButton.h"
#include "game/frontend/UI_TouchLayoutEditor.h"

namespace wattle::test {
namespace {

struct Size {
    int w, h;
};
constexpr Size kLandscape[] = {{1280, 720}, {1024, 768}, {2340, 1080}, {2520, 1080}};
constexpr Size kTallPhone{1080, 2340};

// Touch screens in drawable pixels at their density, with a phone's cut-outs: a 4.7-inch phone
// to a 12-inch tablet, upright and sideways.
struct TouchScreen {
    const char* name;
    Size size;
    CanvasScreen screen;
};
const TouchScreen kTouchScreens[] = {
    {"phone upright", {1170, 2532}, {3, 0, 141, 0, 102, true}},
    {"phone sideways", {2532, 1170}, {3, 141, 0, 141, 63, true}},
    {"small phone upright", {720, 1600}, {2, 0, 48, 0, 0, true}},
    {"small phone sideways", {1600, 720}, {2, 48, 0, 48, 0, true}},
    {"4.7-inch phone", {750, 1334}, {2, 0, 40, 0, 0, true}},
    {"tablet upright", {1600, 2560}, {2, 0, 48, 0, 0, true}},
    {"tablet sideways", {2560, 1600}, {2, 0, 48, 0, 0, true}},
};

bool counts(const SceneObject& o) {
    auto written = [](const std::string& t) { return !t.empty(); };
    if (const Text* t = o.get<Text>(); t && t->enabled() && written(t->text))
        return true;
    if (const RichText* t = o.get<RichText>(); t && t->enabled() && written(t->text))
        return true;
    return o.get<Button>() || o.get<Slider>() || o.get<Toggle>() || o.get<UI_TouchButton>();
}

bool shownInWorld(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (!p->shown())
            return false;
    return true;
}

bool isAncestor(const SceneObject& a, const SceneObject& b) {
    for (const SceneObject* p = b.parent(); p; p = p->parent())
        if (p == &a)
            return true;
    return false;
}

class ScreenLayout : public GameWorldTest {
protected:
    ScreenLayout() { (void)Fonts::of(*world).load({}); }

    // What is laid out on a screen of this kind (touched or not).
    void collect(SceneObject& o, std::vector<SceneObject*>& out, bool touch) {
        if (!o.shown())
            return;
        if (const ForScreen* kind = o.get<ForScreen>(); kind && kind->touch != touch)
            return;
        if (counts(o))
            out.push_back(&o);
        for (SceneObject* c : o.children()) collect(*c, out, touch);
    }

    // Lays the page out at one size and checks it: on a touch screen also that every control
    // takes a finger (48 CSS pixels on its short side), every text reads (14 CSS pixels) and
    // all of it keeps clear of the cut-outs.
    void check(const std::string& page, const std::vector<std::string>& roots, Size size,
               const CanvasScreen& screen = {}) {
        SCOPED_TRACE(page + " at " + std::to_string(size.w) + "x" + std::to_string(size.h) +
                     (screen.touch ? " by touch" : ""));
        Canvas& canvas = Canvas::of(*world);
        canvas.setScreen(screen);
        canvas.layout(*world, size.w, size.h);
        canvas.setScreen({});
        const ScreenRect area = canvas.safeArea();
        std::vector<SceneObject*> items;
        for (const std::string& path : roots) {
            SceneObject* root = world->find(path);
            ASSERT_NE(root, nullptr) << path;
            ASSERT_TRUE(shownInWorld(*root)) << path;
            collect(*root, items, screen.touch);
        }
        ASSERT_FALSE(items.empty());
        std::vector<ScreenRect> rects;
        for (SceneObject* o : items) {
            auto r = canvas.rectOf(*o);
            ASSERT_TRUE(r.has_value()) << widgetPath(*o);
            rects.push_back(*r);
            const float slack = 1;  // pixels of rounding
            EXPECT_TRUE(r->x >= area.x - slack && r->y >= area.y - slack &&
                        r->x + r->w <= area.x + area.w + slack &&
                        r->y + r->h <= area.y + area.h + slack)
                << widgetPath(*o) << " leaves the screen: " << r->x << "," << r->y << " " << r->w
                << "x" << r->h;
            const Slider* slider = o->get<Slider>();
            bool control = o->get<Button>() || (slider && slider->interactable) ||
                           o->get<Toggle>() || o->get<UI_TouchButton>();
            if (screen.touch && control) {
                EXPECT_GE(std::min(r->w, r->h) + slack, 48 * screen.density)
                    << widgetPath(*o) << " is too small for a finger";
            }
        }
        if (screen.touch)
            for (const DrawCommand& c : canvas.drawList())
                if (c.kind == DrawCommand::Kind::Text && c.color.a > 0.01f && !c.text.empty()) {
                    EXPECT_GE(c.pixelSize + 0.01f, 14 * screen.density)
                        << c.source << " \"" << c.text << "\" is too small to read";
                }
        for (std::size_t i = 0; i < items.size(); ++i)
            for (std::size_t j = i + 1; j < items.size(); ++j) {
                if (isAncestor(*items[i], *items[j]) || isAncestor(*items[j], *items[i]))
                    continue;
                const ScreenRect &a = rects[i], &b = rects[j];
                float across = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
                float down = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
                EXPECT_FALSE(across > 1 && down > 1)
                    << widgetPath(*items[i]) << " and " << widgetPath(*items[j]) << " overlap";
            }
    }
    // The settings of a page line up: each label level with its slider or checkbox, the labels
    // in one column and the controls in another.
    void checkColumns(const std::string& page, const std::string& root) {
        SCOPED_TRACE(page);
        Canvas& canvas = Canvas::of(*world);
        canvas.layout(*world, 1280, 720);
        std::vector<ScreenRect> labels, controls;
        for (SceneObject* o : world->find(root)->children()) {
            if (!o->shown() || !(o->get<Slider>() || o->get<Toggle>()))
                continue;
            if (const ForScreen* kind = o->get<ForScreen>(); kind && kind->touch)
                continue;  // not on a desktop
            SceneObject* label = o->findChild("Label");
            ASSERT_NE(label, nullptr) << o->name();
            controls.push_back(*canvas.rectOf(*o));
            labels.push_back(*canvas.rectOf(*label));
            EXPECT_NEAR(labels.back().cy(), controls.back().cy(), 1) << o->name();
        }
        ASSERT_GE(controls.size(), 3u);
        for (std::size_t i = 1; i < controls.size(); ++i) {
            EXPECT_NEAR(labels[i].x, labels[0].x, 1) << "label column, row " << i;
            EXPECT_NEAR(controls[i].x, controls[0].x, 1) << "control column, row " << i;
            EXPECT_LT(labels[i].x + labels[i].w, controls[i].x) << "label into control, row " << i;
        }
    }
    void checkLandscape(const std::string& page, const std::vector<std::string>& roots) {
        for (Size s : kLandscape) check(page, roots, s);
    }
    // The menus on every touch screen, either way up.
    void checkTouch(const std::string& page, const std::vector<std::string>& roots) {
        for (const TouchScreen& t : kTouchScreens)
            check(page + ", " + t.name, roots, t.size, t.screen);
    }
    void open(const char* scene) {
        world->scenes().loadNow(scene);
        frames(2);
    }
};

TEST_F(ScreenLayout, SplashCardsFitEveryAspectAndATallPhone) {
    open("Splash");
    for (const char* card : {"Kelvore Logo", "Mirthwane Logo"}) {
        checkLandscape(card, {card});
        check(card, {card}, kTallPhone);
    }
}

TEST_F(ScreenLayout, TitleAndItsPages) {
    open("Title");
    TitleScreen& title = *world->findComponent<TitleScreen>(true);
    checkLandscape("title", {"Title Screen"});
    checkTouch("title", {"Title Screen"});
    title.ButtonClick_Quit();
    frames(1);
    checkLandscape("quit question", {"Title Screen/Quit Dialog"});
    title.ButtonClick_QuitCancel();
    title.ButtonClick_GraphicsOptions();
    frames(1);
    checkLandscape("options", {"Title Screen/Options Panel"});
    checkTouch("options", {"Title Screen/Options Panel"});
    checkColumns("options", "Title Screen/Options Panel");
    struct Page {
        const char* name;
        const char* child;  // of the options panel, hidden until opened
    } pages[] = {
        {"more options", "More Options"},
        {"keys and controller", "Controller Mapping"},
    };
    SceneObject* panel = world->find("Title Screen/Options Panel");
    ASSERT_NE(panel, nullptr);
    for (const Page& p : pages) {
        SceneObject* page = panel->findChild(p.child);
        ASSERT_NE(page, nullptr) << p.child;
        const std::string path = std::string("Title Screen/Options Panel/") + p.child;
        page->setShown(true);
        frames(1);
        checkLandscape(p.name, {path});
        if (page->findChild("Master Volume")) {
            checkColumns(p.name, path);
            checkTouch(p.name, {path});
        }
        page->setShown(false);
    }
    // The touch layout editor, sideways (upright it asks to be turned).
    world->findComponent<UI_TouchLayoutEditor>(true)->ButtonClicked_Open();
    frames(2);
    for (const TouchScreen& t : kTouchScreens)
        if (t.size.w > t.size.h)
            check(std::string("touch layout editor, ") + t.name,
                  {"Title Screen/Options Panel/Touch Layout"}, t.size, t.screen);
}

TEST_F(ScreenLayout, ControllerMapperScene) {
    open("ControllerMapper");
    checkLandscape("controller mapper", {"Controller Mapper"});
}

TEST_F(ScreenLayout, WeaponSelectionLockedAndUnlocked) {
    world->scenes().waitForBackgroundReads = true;
    for (int level : {1, 7}) {
        GlobalVars::Level = level;
        open("WeaponSelect");
        SelectWeapon& s = *world->findComponent<SelectWeapon>(true);
        for (int step = 0; step < 2; ++step, s.CLICK_Right()) {
            frames(1);
            std::string page = "weapon selection, level " + std::to_string(level) + ", position " +
                               std::to_string(SelectWeapon::currentWeaponNumber());
            checkLandscape(page, {"Weapon Select"});
            checkTouch(page, {"Weapon Select"});
        }
    }
}

TEST_F(ScreenLayout, TheHeadsUpDisplayWithTheFrameRate) {
    GlobalVars::ShowFPS = true;
    startLevel("Level1");
    frames(40);  // the frame-rate counter writes its first figure after half a second
    checkLandscape("heads-up display", {"HUD", "Overlay/FPS Counter"});
    // By touch with its on-screen buttons, every one of them shown.
    GlobalVars::Grenades = 2;
    GlobalVars::SecondWeapon = 1;
    frames(1);
    ASSERT_NE(world->find("Overlay/Touch Controls/Swap Weapon Zone"), nullptr);
    for (const TouchScreen& t : kTouchScreens)
        if (t.size.w > t.size.h)
            check(std::string("heads-up display, ") + t.name,
                  {"HUD", "Overlay/FPS Counter", "Overlay/Touch Controls"}, t.size, t.screen);
    GlobalVars::ShowFPS = false;
}

TEST_F(ScreenLayout, ThePausePanelAndTheLevelCompletePanel) {
    startLevel("Level1");
    player->setAction("Pause", true);
    frames(20);
    player->setAction("Pause", false);
    frames(1);
    ASSERT_TRUE(shownInWorld(*world->find("PauseMenu")));
    checkLandscape("pause panel", {"PauseMenu"});
    for (const TouchScreen& t : kTouchScreens)
        if (t.size.w > t.size.h)
            check(std::string("pause panel, ") + t.name, {"PauseMenu"}, t.size, t.screen);
    tap("Pause");
    UI_LevelComplete* done = world->findComponent<UI_LevelComplete>(true);
    ASSERT_NE(done, nullptr);
    done->object().setShown(true);
    frames(1);
    checkLandscape("level complete", {"LevelComplete"});
}

}  // namespace
}  // namespace wattle::test

// The game wired to the engine as the program starts it: the settings page's values reaching
// the audio, the camera, the window and the devices (volumes and field of view while the
// sliders move); the pause when focus or the controller in use is lost, inside a level only;
// touch controls acting only while the level shows them; the listener on the player's camera;
// and the controller-mapping window's lines and buttons.
#include <SDL.h>

#include "engine/app/DisplaySettings.h"
#include "engine/app/StartHooks.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/input/ControllerMapping.h"
#include "engine/input/InputDevices.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/flow/GameController.h"
#include "game/frontend/SettingsPageWorld.h"
#include "game/frontend/ShowHideMobileControlls.h"
#include "game/frontend/UI_GraphicOptions.h"
#include "game/player/FirstPersonController.h"

namespace wattle::test {
namespace {

SDL_Event windowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}
SDL_Event keyEvent(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    return e;
}
SDL_Event finger(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 1;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

class Wiring : public SettingsPageWorldTest {
protected:
    Wiring() {
        runStartHooks(*world);  // as the program starts: bindings, handle, settings, wiring
        player = GlobalVars::player;
    }
    ~Wiring() override {
        for (int index = SDL_NumJoysticks() - 1; index >= 0; --index)
            if (SDL_JoystickIsVirtual(index))
                SDL_JoystickDetachVirtual(index);
    }
    InputDevices& devices() { return InputDevices::of(*world); }
    void feed(const SDL_Event& e) { devices().handle(e); }
    SceneObject& playerCamera() {
        return world->firstActive<FirstPersonController>()
            ->object()
            .getInChildren<Camera>()
            ->object();
    }
};

TEST_F(Wiring, EachSettingReachesItsServiceAndVolumeAndViewActWhileTheSlidersMove) {
    UI_MoreOptions& page = openSettingsPage();
    AudioService& audio = AudioService::of(*world);
    page.MasterVolume->setValue(0.25f);
    EXPECT_FLOAT_EQ(audio.masterVolume(), 0.25f) << "heard while the slider moves";
    page.EffectsVolume->setValue(0.5f);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 0.5f);
    page.FieldOfView->setValue(90);
    EXPECT_FLOAT_EQ(world->firstActive<Camera>()->fieldOfView, 90) << "seen while it moves";

    page.LookSensitivity->setValue(2);
    page.StickDeadZone->setValue(0.3f);
    page.Fullscreen->setIsOn(true);
    page.VSync->setIsOn(false);
    EXPECT_TRUE(DisplaySettings::of(*world).fullscreen)
        << "full screen follows its toggle at once, as a browser grants it only on the tap";
    page.ButtonClicked_Done();
    const BindingSet& base = devices().defaults();
    auto look = [&] {
        const BindingSet& b = devices().bindings();
        EXPECT_FLOAT_EQ(b.mouseSensitivity, base.mouseSensitivity * 2);
        EXPECT_FLOAT_EQ(b.stickSensitivity, base.stickSensitivity * 2);
        EXPECT_FLOAT_EQ(b.touchSensitivity, base.touchSensitivity * 2);
        EXPECT_FLOAT_EQ(b.deadZone, 0.3f);
    };
    look();
    EXPECT_TRUE(DisplaySettings::of(*world).fullscreen);
    EXPECT_FALSE(DisplaySettings::of(*world).vsync);
    // The mapping window's Restore defaults gives back the keys, not the look settings.
    devices().restoreDefaults();
    frames(1);
    look();

    // A level's camera starts with the chosen view, and placed sounds are heard from it.
    startLevel("Level1");
    SceneObject& camera = playerCamera();
    EXPECT_FLOAT_EQ(camera.get<Camera>()->fieldOfView, 90);
    EXPECT_EQ(audio.listener().get(), &camera);
    EXPECT_FLOAT_EQ(audio.masterVolume(), 0.25f) << "a new scene keeps the volumes";
    world->scenes().loadNow("Title");
    frames(1);
    EXPECT_EQ(audio.listener().get(), nullptr) << "menus place nothing";
}

TEST_F(Wiring, TheRebindingButtonsOpenTheMappingWindow) {
    UI_MoreOptions& page = openSettingsPage();
    UI_GraphicOptions& options = *world->findComponent<UI_GraphicOptions>();
    SceneObject* window = options.ControllerMapping.get();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->shown());
    page.ButtonClicked_Rebinding();
    EXPECT_TRUE(window->shown());
    ASSERT_TRUE(window->findChild("Back")->get<Button>()->click());
    EXPECT_FALSE(window->shown());
    options.ButtonClicked_Controller();
    EXPECT_TRUE(window->shown()) << "the options panel's controller button opens it too";
}

TEST_F(Wiring, LosingFocusOrTheControllerInUsePausesALevelOnlyOnce) {
    const bool pads = devices().openControllers();
    struct Case {
        const char* what;
        bool controller;
    };
    for (Case c : {Case{"focus", false}, Case{"controller", true}}) {
        SCOPED_TRACE(c.what);
        if (c.controller && !pads)
            continue;
        startLevel("Level1");
        GameController& gc = *world->firstActive<GameController>();
        SDL_JoystickID pad = -1;
        auto lose = [&] {
            if (!c.controller) {
                feed(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
                return;
            }
            int index =
                SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
            ASSERT_GE(index, 0) << SDL_GetError();
            pad = SDL_JoystickGetDeviceInstanceID(index);
            SDL_Event added{};
            added.type = SDL_CONTROLLERDEVICEADDED;
            added.cdevice.which = index;
            feed(added);
            SDL_Event press{};
            press.type = SDL_CONTROLLERBUTTONDOWN;
            press.cbutton.which = pad;
            press.cbutton.button = SDL_CONTROLLER_BUTTON_X;
            feed(press);  // now the controller in use
            SDL_JoystickDetachVirtual(index);
            SDL_Event removed{};
            removed.type = SDL_CONTROLLERDEVICEREMOVED;
            removed.cdevice.which = pad;
            feed(removed);
        };
        Log::clear();
        lose();
        frames(1);
        EXPECT_TRUE(GlobalVars::Paused);
        EXPECT_EQ(world->clock().timeScale(), 0);
        EXPECT_TRUE(gc.PauseMenu->shown());
        EXPECT_EQ(logCount("Paused"), 1);
        lose();
        frames(1);
        EXPECT_EQ(logCount("Paused"), 1) << "already paused";
        EXPECT_TRUE(GlobalVars::Paused);

        tap("Pause");  // the pause action resumes as from its own pause
        EXPECT_FALSE(GlobalVars::Paused);
        EXPECT_EQ(logCount("Unpaused"), 1);
        EXPECT_EQ(world->clock().timeScale(), 1);

        gc.ReloadLevel();  // a way out taken: no pause on the way
        lose();
        EXPECT_FALSE(GlobalVars::Paused);
        frames(2);
        EXPECT_EQ(scene(), "WeaponSelect");
        lose();  // a menu: nothing to pause
        frames(1);
        EXPECT_FALSE(GlobalVars::Paused);
        EXPECT_EQ(world->clock().timeScale(), 1);
        EXPECT_EQ(logCount("Paused"), 1);
    }
}

TEST_F(Wiring, TouchControlsActOnlyWhereTheyShow) {
    // The Fire button of the game's touch layout lies under the right thumb.
    const float x = 0.88f, y = 0.7f;
    struct Case {
        const char* scene;
        bool acts;
    };
    for (Case c : {Case{"Title", false}, Case{"Level1", true}, Case{"WeaponSelect", false}}) {
        SCOPED_TRACE(c.scene);
        if (std::string(c.scene) == "Level1")
            startLevel(c.scene);
        else
            world->scenes().loadNow(c.scene);
        frames(1);
        EXPECT_EQ(devices().touchControlsShown(), c.acts);
        feed(finger(SDL_FINGERDOWN, x, y));
        frames(1);
        EXPECT_EQ(player->held("Fire"), c.acts);
        feed(finger(SDL_FINGERUP, x, y));
        frames(1);
    }
}

// On a device without a touch screen the touch controls wait for a touch: the first shows them
// (and presses nothing), the next presses Fire; a while of keys alone hides them again.
TEST_F(Wiring, WithoutATouchScreenTheTouchControlsWaitForATouch) {
    const float x = 0.88f, y = 0.7f;  // the Fire button
    devices().setTouchScreen(false);
    startLevel("Level1");
    frames(1);
    SceneObject* group = world->findComponent<ShowHideMobileControlls>()->MobileControls.get();
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->shown());
    EXPECT_FALSE(devices().touchControlsShown());
    feed(finger(SDL_FINGERDOWN, x, y));
    frames(1);
    EXPECT_FALSE(player->held("Fire"));
    feed(finger(SDL_FINGERUP, x, y));
    frames(1);
    EXPECT_TRUE(group->shown());
    feed(finger(SDL_FINGERDOWN, x, y));
    frames(1);
    EXPECT_TRUE(player->held("Fire"));
    feed(finger(SDL_FINGERUP, x, y));
    frames(11 * 60);
    feed(keyEvent(SDLK_w, true));
    frames(1);
    EXPECT_FALSE(group->shown());
    EXPECT_FALSE(devices().touchControlsShown());
}

TEST_F(Wiring, SoundsFromTheWorldArePlacedAndInterfaceSoundsAreFlat) {
    struct Case {
        const char* owner;
        bool spatial;
    };
    const Case cases[] = {
        {"Turkey", true},
        {"SmallTurkey", true},
        {"SpitTurkey", true},
        {"AmmoKit", true},
        {"MedKit", true},
        {"Grenade", true},
        {"BulletHit", true},
        {"BulletGroundHit", true},
        {"Explosion", true},
        {"OptionsPanel", false},
        {"PausePanel", false},
        {"LevelCompletePanel", false},
        {"ControllerMappingWindow", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owner);
        std::vector<AudioPlayer*> players;
        world->scenes().templateByName(c.owner).getAllInChildren<AudioPlayer>(players, true);
        ASSERT_FALSE(players.empty());
        for (AudioPlayer* p : players) EXPECT_EQ(p->spatial, c.spatial) << p->object().name();
    }
    startLevel("Level1");
    EXPECT_FALSE(world->firstActive<GameController>()->object().get<AudioPlayer>()->spatial)
        << "the level controller's groan is the player's own";
}

TEST_F(Wiring, TheMappingWindowShowsEachBindingAndRebindsTheSelectedOne) {
    fs::path bindings = gameAssetsRoot() / "bindings.json";
    fs::remove(bindings);
    devices().setBindingsPath(bindings.string());
    world->scenes().loadNow("ControllerMapper");
    frames(1);
    const std::string rows = "Controller Mapper/Mapping Window/Rows/Row ";
    // A row as it reads across its three columns, "Fire | Left mouse button | Right trigger".
    auto line = [&](int n) {
        SceneObject* row = world->find(rows + std::to_string(n));
        std::string out;
        for (const char* cell : {"Action", "Keys", "Buttons"})
            out += (out.empty() ? "" : " | ") + row->findChild(cell)->get<Text>()->text;
        return out;
    };
    auto selected = [&](int n) {
        return world->find(rows + std::to_string(n))->get<Image>()->color.a > 0;
    };
    auto press = [&](const char* button) {
        ASSERT_TRUE(world->find(std::string("Controller Mapper/Mapping Window/") + button)
                        ->get<Button>()
                        ->click());
        frames(1);
    };
    auto status = [&] {
        return world->find("Controller Mapper/Mapping Window/Status")->get<Text>()->text;
    };
    EXPECT_EQ(line(1), "Fire | Left mouse button | Right trigger");
    EXPECT_TRUE(selected(1));
    EXPECT_EQ(line(2), "Reload | R | X button");
    EXPECT_FALSE(selected(2));
    EXPECT_EQ(line(9), "Move right | D / Right arrow | no button");
    EXPECT_EQ(world->find(rows + "10"), nullptr) << "one line per binding";

    press("Previous");
    EXPECT_TRUE(selected(9)) << "the selection wraps";
    press("Next");
    press("Next");
    press("Rebind");
    EXPECT_NE(status().find("Reload"), std::string::npos) << status();
    feed(keyEvent(SDLK_t, true));
    feed(keyEvent(SDLK_t, false));
    frames(1);
    EXPECT_EQ(line(2), "Reload | T | X button");
    EXPECT_EQ(status(), "Reload is now T");
    EXPECT_FALSE(player->held("Reload")) << "the captured key is not the game's";
    press("Save");
    EXPECT_EQ(status(), "Bindings saved");
    EXPECT_TRUE(fs::exists(bindings));
    press("Restore defaults");
    EXPECT_EQ(line(2), "Reload | R | X button");
    devices().loadBindings();  // what was saved comes back with the next run
    frames(1);
    EXPECT_EQ(line(2), "Reload | T | X button");
    fs::remove(bindings);

    // The way on is the title screen.
    ASSERT_TRUE(world->find("Controller Mapper/Continue")->get<Button>()->click());
    frames(2);
    EXPECT_EQ(scene(), "Title");
}

}  // namespace
}  // namespace wattle::test

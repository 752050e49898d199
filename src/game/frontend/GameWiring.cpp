#include "game/frontend/GameWiring.h"

#include <memory>

#include "engine/app/DisplaySettings.h"
#include "engine/app/InterfaceRules.h"
#include "engine/app/StartHooks.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/ActionInput.h"
#include "engine/input/InputDevices.h"
#include "engine/render/Camera.h"
#include "game/flow/GameController.h"
#include "game/frontend/ControllerMappingWindow.h"
#include "game/frontend/DeviceFeel.h"
#include "game/frontend/GameSettings.h"
#include "game/frontend/SettingsApply.h"
#include "game/frontend/TouchZones.h"
#include "game/frontend/UI_GraphicOptions.h"
#include "game/player/FirstPersonController.h"
#include "game/state/GlobalVars.h"

namespace wattle {

namespace {

// The options panel's mapping window when the panel shows, else any mapping window the scene
// holds (shown or not).
void openRebinding(World& w) {
    SceneObject* window = nullptr;
    if (UI_GraphicOptions* options = w.findComponent<UI_GraphicOptions>())
        window = options->ControllerMapping.get();
    if (!window)
        if (auto* any = w.findComponent<ControllerMappingWindow>(true))
            window = &any->object();
    if (!window) {
        logWarning("This screen has no controller-mapping window");
        return;
    }
    window->setShown(true);
}

// The hooks live in the world they act on, so each reaches that world's services.
void fillSettingsHooks(World& world) {
    SettingsApply& h = SettingsApply::of(world);
    World* w = &world;
    auto wiring = [w](auto set) {
        if (GameWiring* g = w->service<GameWiring>())
            set(*g);
    };
    h.masterVolume = [w](float v) { AudioService::of(*w).setMasterVolume(v); };
    h.effectsVolume = [w](float v) { AudioService::of(*w).setEffectsVolume(v); };
    h.fieldOfView = [wiring](float degrees) {
        wiring([degrees](GameWiring& g) { g.setFieldOfView(degrees); });
    };
    h.lookSensitivity = [wiring](float v) {
        wiring([v](GameWiring& g) { g.setLookSensitivity(v); });
    };
    h.stickDeadZone = [wiring](float v) { wiring([v](GameWiring& g) { g.setStickDeadZone(v); }); };
    h.fullscreen = [w](bool on) { DisplaySettings::of(*w).fullscreen = on; };
    h.vsync = [w](bool on) { DisplaySettings::of(*w).vsync = on; };
    h.openRebinding = [w] { openRebinding(*w); };
}

}  // namespace

bool pauseLevelFromOutside(World& world) {
    // A playback replays what was recorded; a pause from outside was never in it.
    if (ActionInput::of(world).liveInputBlocked() || GlobalVars::Paused)
        return false;
    GameController* controller = world.firstActive<GameController>();
    return controller && controller->pause();
}

GameWiring& GameWiring::install(World& world) {
    if (GameWiring* existing = world.service<GameWiring>())
        return *existing;
    GameWiring& g = world.addService(std::make_unique<GameWiring>(world));
    fillSettingsHooks(world);
    InterfaceRules& rules = InterfaceRules::of(world);
    // Whenever nothing in the level may move (paused, dead, won), the pointer is the interface's,
    // so the pause and level-complete panels can be clicked however the game was paused.
    rules.wantsPointer = [] { return !GlobalVars::CanMove(); };
    // In a level the console holds the game still: a turkey must not bite a player who is typing.
    rules.consoleHoldsTime = [](World& w) { return GameController::of(w) != nullptr; };
    InputDevices& devices = InputDevices::of(world);
    devices.onFocusLost = [&world] { pauseLevelFromOutside(world); };
    devices.onControllerLost = [&world] { pauseLevelFromOutside(world); };
    // Whatever the order the start hooks run in, the run's settings reach the services now.
    applyGameSettings(world, GameSettings::current());
    return g;
}

void GameWiring::setFieldOfView(float degrees) {
    fieldOfView_ = degrees;
    fieldOfViewGiven_ = {};
    followCamera();
}

void GameWiring::setLookSensitivity(float multiplier) {
    lookScale_ = multiplier;
    applyLook();
}

void GameWiring::setStickDeadZone(float fraction) {
    deadZone_ = fraction;
    applyLook();
}

// The one sensitivity setting scales the game's default for each device, so mouse, stick and
// touch keep their balance. Applied again every frame: restoring the default bindings or reading
// a bindings file puts the devices' own values back.
void GameWiring::applyLook() {
    InputDevices& d = InputDevices::of(world_);
    const BindingSet& base = d.defaults();
    d.setMouseSensitivity(base.mouseSensitivity * lookScale_);
    d.setStickSensitivity(base.stickSensitivity * lookScale_);
    d.setTouchSensitivity(base.touchSensitivity * lookScale_);
    d.setDeadZone(deadZone_);
}

void GameWiring::followCamera() {
    Camera* camera = world_.firstActive<Camera>();
    if (!camera || fieldOfViewGiven_.get() == &camera->object())
        return;
    camera->setFieldOfView(fieldOfView_);
    fieldOfViewGiven_ = camera->object().ref();
}

// Placed sounds are heard from the player's camera in a level; elsewhere nothing is placed.
void GameWiring::followListener() {
    AudioService* audio = world_.service<AudioService>();
    if (!audio)
        return;
    FirstPersonController* body = world_.firstActive<FirstPersonController>();
    if (!body) {
        playerBody_ = {};
        if (audio->listener())
            audio->setListener({});
        return;
    }
    if (playerBody_.get() == &body->object() && audio->listener())
        return;
    playerBody_ = body->object().ref();
    Camera* camera = body->object().getInChildren<Camera>();
    audio->setListener(camera ? camera->object().ref() : body->object().ref());
}

void GameWiring::afterFrameSteps() {
    followCamera();
    applyLook();
    // Where the level wants them and there is touch (the platform's part of the rule).
    InputDevices& devices = InputDevices::of(world_);
    devices.setTouchControlsShown(GlobalVars::ShowMobileControls && devices.touchInUse());
    followTouchZones(world_);
    followDeviceFeel(world_);
    followListener();
}

namespace {
const bool registered =
    registerStartHook("game wiring", [](World& world) { GameWiring::install(world); });

}  // namespace

}  // namespace wattle

/*
 * Moves values between the page's widgets and GameSettings::current(). Activation fills the
 * widgets from the settings; the volume and field-of-view handlers write their sliders back and
 * apply them at once; Done reads the widgets bound here, applies the whole set and writes it to
 * the settings file. Values read from widgets pass through clampToRanges() before they reach a
 * hook, and a missing widget leaves its setting unchanged.
 */
#include "game/frontend/UI_MoreOptions.h"

#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/frontend/GameSettings.h"
#include "game/frontend/SettingsApply.h"

namespace wattle {

void UI_MoreOptions::onActivate() {
    fill();
}

// The widgets show the settings of this run, set without raising their change events.
void UI_MoreOptions::fill() {
    const GameSettings& s = GameSettings::current();
    auto slider = [](const ComponentRef<Slider>& ref, float v) {
        if (Slider* w = ref.get())
            w->setValueWithoutNotify(v);
    };
    auto toggle = [](const ComponentRef<Toggle>& ref, bool on) {
        if (Toggle* w = ref.get())
            w->setIsOnWithoutNotify(on);
    };
    // Raising change events here would do harm: setting the master slider would run
    // OnVolumeChange, which reads the effects slider before it is filled and would store its old
    // value in the very settings being shown.
    slider(MasterVolume, s.masterVolume);
    slider(EffectsVolume, s.effectsVolume);
    slider(LookSensitivity, s.lookSensitivity);
    slider(StickDeadZone, s.stickDeadZone);
    slider(FieldOfView, s.fieldOfView);
    toggle(Fullscreen, s.fullscreen);
    toggle(VSync, s.vsync);
}

void UI_MoreOptions::click() {
    if (AudioPlayer* audio = object().get<AudioPlayer>())
        audio->playOneShot(ClickSound);
}

// Serves both volume sliders, so it reads both; the one that did not move gives back the value it
// already shows. The change lasts for this run, and only Done writes it to the file.
void UI_MoreOptions::OnVolumeChange() {
    GameSettings& s = GameSettings::current();
    if (Slider* w = MasterVolume.get())
        s.masterVolume = w->value;
    if (Slider* w = EffectsVolume.get())
        s.effectsVolume = w->value;
    s.clampToRanges();
    applyMasterVolume(s.masterVolume);
    applyEffectsVolume(s.effectsVolume);
}

void UI_MoreOptions::OnFieldOfViewChange() {
    GameSettings& s = GameSettings::current();
    if (Slider* w = FieldOfView.get())
        s.fieldOfView = w->value;
    s.clampToRanges();
    applyFieldOfView(s.fieldOfView);
}

void UI_MoreOptions::ButtonClicked_Open() {
    object().setShown(true);
    click();
}

void UI_MoreOptions::ButtonClicked_Rebinding() {
    click();
    // An empty std::function tests false, and calling one would throw std::bad_function_call,
    // hence the check.
    if (SettingsApply::hooks().openRebinding)
        SettingsApply::hooks().openRebinding();
    else
        logWarning("Key and controller rebinding is not part of this build");
}

void UI_MoreOptions::ButtonClicked_Done() {
    click();
    // Works on a copy that starts from the current settings, so fields without a widget keep their
    // values, and the shared settings change in one assignment after clamping.
    GameSettings s = GameSettings::current();
    auto slider = [](const ComponentRef<Slider>& ref, float& v) {
        if (Slider* w = ref.get())
            v = w->value;
    };
    auto toggle = [](const ComponentRef<Toggle>& ref, bool& on) {
        if (Toggle* w = ref.get())
            on = w->isOn;
    };
    slider(MasterVolume, s.masterVolume);
    slider(EffectsVolume, s.effectsVolume);
    slider(LookSensitivity, s.lookSensitivity);
    slider(StickDeadZone, s.stickDeadZone);
    slider(FieldOfView, s.fieldOfView);
    toggle(Fullscreen, s.fullscreen);
    toggle(VSync, s.vsync);
    s.clampToRanges();
    GameSettings::current() = s;
    applyGameSettings(s);
    object().setShown(false);
    // The path is empty when there is no preferences path or when the start hook's load was
    // refused. The settings then still apply to this run, but no file is written, so a refused
    // file is not overwritten.
    if (!gameSettingsPath().empty())
        saveGameSettings(gameSettingsPath(), s);
}

void UI_MoreOptions::describe(TypeBuilder<UI_MoreOptions>& t) {
    t.field("MasterVolume", &UI_MoreOptions::MasterVolume)
        .field("EffectsVolume", &UI_MoreOptions::EffectsVolume)
        .field("LookSensitivity", &UI_MoreOptions::LookSensitivity)
        .field("StickDeadZone", &UI_MoreOptions::StickDeadZone)
        .field("FieldOfView", &UI_MoreOptions::FieldOfView)
        .field("Fullscreen", &UI_MoreOptions::Fullscreen)
        .field("VSync", &UI_MoreOptions::VSync)
        .field("ClickSound", &UI_MoreOptions::ClickSound)
        .operation("ButtonClicked_Open", &UI_MoreOptions::ButtonClicked_Open)
        .operation("ButtonClicked_Rebinding", &UI_MoreOptions::ButtonClicked_Rebinding)
        .operation("ButtonClicked_Done", &UI_MoreOptions::ButtonClicked_Done)
        .operation("OnVolumeChange", &UI_MoreOptions::OnVolumeChange)
        .operation("OnFieldOfViewChange", &UI_MoreOptions::OnFieldOfViewChange);
}

WATTLE_COMPONENT(UI_MoreOptions);

}  // namespace wattle

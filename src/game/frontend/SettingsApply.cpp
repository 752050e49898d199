/*
 * Hands each setting to a hook that other code fills in, so nothing here depends on the audio,
 * input or display services. applyGameSettings sends a whole record through the same functions
 * that send a single value. The crosshair has no hook and is written straight to
 * Crosshair::Enabled.
 */
#include "game/frontend/SettingsApply.h"

#include "game/frontend/GameSettings.h"
#include "game/player/Crosshair.h"

namespace wattle {

SettingsApply& SettingsApply::hooks() {
    static SettingsApply h;
    return h;
}

namespace {
// An empty hook is skipped, so applying a value before GameWiring::install is harmless but reaches
// no service; install fills the hooks and then applies the current settings itself.
template <class F, class V>
void call(const F& hook, V v) {
    if (hook)
        hook(v);
}
}  // namespace

void applyMasterVolume(float v) {
    call(SettingsApply::hooks().masterVolume, v);
}
void applyEffectsVolume(float v) {
    call(SettingsApply::hooks().effectsVolume, v);
}
void applyLookSensitivity(float v) {
    call(SettingsApply::hooks().lookSensitivity, v);
}
void applyStickDeadZone(float v) {
    call(SettingsApply::hooks().stickDeadZone, v);
}
void applyFieldOfView(float degrees) {
    call(SettingsApply::hooks().fieldOfView, degrees);
}
void applyFullscreen(bool on) {
    call(SettingsApply::hooks().fullscreen, on);
}
void applyVsync(bool on) {
    call(SettingsApply::hooks().vsync, on);
}
void applyCrosshair(bool on) {
    Crosshair::Enabled = on;
}

void applyGameSettings(const GameSettings& s) {
    applyMasterVolume(s.masterVolume);
    applyEffectsVolume(s.effectsVolume);
    applyLookSensitivity(s.lookSensitivity);
    applyStickDeadZone(s.stickDeadZone);
    applyFieldOfView(s.fieldOfView);
    applyFullscreen(s.fullscreen);
    applyVsync(s.vsync);
    applyCrosshair(s.crosshair);
}

}  // namespace wattle

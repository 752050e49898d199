#pragma once
// One row per setting of the settings file: its key, the member that holds it, its range and
// default, the options page's widget that shows it and the hook that hands it to the engine.
// Loading, saving, clamping, the options page and applying all walk these rows, so a new
// setting is a member of GameSettings, a row here and its widget in the options template.
#include <cstddef>
#include <string_view>

#include "game/frontend/GameSettings.h"
#include "game/frontend/SettingsApply.h"

namespace wattle {

struct SettingRow {
    const char* key;  // in the settings file
    // The member: a number, or a flag (exactly one is set).
    float GameSettings::*number = nullptr;
    bool GameSettings::*flag = nullptr;
    float lo = 0, hi = 0;  // a number's range
    float byDefault = 0;   // a flag is on by default when this is not 0
    // The options page's field naming the widget: a slider for a number, a toggle for a flag.
    // Null for a setting a page of its own sets (the touch layout editor's).
    const char* widget = nullptr;
    std::function<void(float)> SettingsApply::*numberHook = nullptr;
    std::function<void(bool)> SettingsApply::*flagHook = nullptr;
    // The page's operation the widget calls as it moves, for a setting that acts at once (rows
    // naming the same operation act together); null when it waits for Done.
    const char* liveOperation = nullptr;

    bool isNumber() const { return number != nullptr; }
};

constexpr SettingRow numberSetting(const char* key, float GameSettings::*member, float lo, float hi,
                                   float byDefault, const char* widget,
                                   std::function<void(float)> SettingsApply::*hook,
                                   const char* liveOperation = nullptr) {
    return {key, member, nullptr, lo, hi, byDefault, widget, hook, nullptr, liveOperation};
}
constexpr SettingRow flagSetting(const char* key, bool GameSettings::*member, bool byDefault,
                                 const char* widget, std::function<void(bool)> SettingsApply::*hook,
                                 const char* liveOperation = nullptr) {
    return {key,     nullptr, member,       0, 0, byDefault ? 1.0f : 0.0f, widget,
            nullptr, hook,    liveOperation};
}

// Applied in this order.
inline constexpr SettingRow kSettingRows[] = {
    numberSetting("masterVolume", &GameSettings::masterVolume, 0.0f, 1.0f, 1.0f, "MasterVolume",
                  &SettingsApply::masterVolume, "OnVolumeChange"),
    numberSetting("effectsVolume", &GameSettings::effectsVolume, 0.0f, 1.0f, 1.0f, "EffectsVolume",
                  &SettingsApply::effectsVolume, "OnVolumeChange"),
    // A multiplier of the look speed.
    numberSetting("lookSensitivity", &GameSettings::lookSensitivity, 0.1f, 3.0f, 1.0f,
                  "LookSensitivity", &SettingsApply::lookSensitivity),
    // The fraction of the stick's travel ignored.
    numberSetting("stickDeadZone", &GameSettings::stickDeadZone, 0.0f, 0.5f, 0.15f, "StickDeadZone",
                  &SettingsApply::stickDeadZone),
    // Vertical, in degrees.
    numberSetting("fieldOfView", &GameSettings::fieldOfView, 50.0f, 100.0f, 60.0f, "FieldOfView",
                  &SettingsApply::fieldOfView, "OnFieldOfViewChange"),
    // At once: a browser grants full screen only while the tap that asked is fresh.
    flagSetting("fullscreen", &GameSettings::fullscreen, false, "Fullscreen",
                &SettingsApply::fullscreen, "OnFullscreenChange"),
    flagSetting("vsync", &GameSettings::vsync, true, "VSync", &SettingsApply::vsync),
    // The aiming mark at the centre of the view in levels.
    flagSetting("crosshair", &GameSettings::crosshair, true, "ShowCrosshair",
                &SettingsApply::crosshair),
    // The on-screen controls as placed in the touch layout editor (which sets them): each one's
    // offset from its default place in reference pixels, within a screen's reach, and its size.
    numberSetting("touchFireX", &GameSettings::touchFireX, -2000, 2000, 0, nullptr, nullptr),
    numberSetting("touchFireY", &GameSettings::touchFireY, -2000, 2000, 0, nullptr, nullptr),
    numberSetting("touchFireSize", &GameSettings::touchFireSize, 0.75f, 1.5f, 1, nullptr, nullptr),
    numberSetting("touchReloadX", &GameSettings::touchReloadX, -2000, 2000, 0, nullptr, nullptr),
    numberSetting("touchReloadY", &GameSettings::touchReloadY, -2000, 2000, 0, nullptr, nullptr),
    numberSetting("touchReloadSize", &GameSettings::touchReloadSize, 0.75f, 1.5f, 1, nullptr,
                  nullptr),
    numberSetting("touchGrenadeX", &GameSettings::touchGrenadeX, -2000, 2000, 0, nullptr, nullptr),
    numberSetting("touchGrenadeY", &GameSettings::touchGrenadeY, -2000, 2000, 0, nullptr, nullptr),
    numberSetting("touchGrenadeSize", &GameSettings::touchGrenadeSize, 0.75f, 1.5f, 1, nullptr,
                  nullptr),
    numberSetting("touchSwapX", &GameSettings::touchSwapX, -2000, 2000, 0, nullptr, nullptr),
    numberSetting("touchSwapY", &GameSettings::touchSwapY, -2000, 2000, 0, nullptr, nullptr),
    numberSetting("touchSwapSize", &GameSettings::touchSwapSize, 0.75f, 1.5f, 1, nullptr, nullptr),
    numberSetting("touchPauseX", &GameSettings::touchPauseX, -2000, 2000, 0, nullptr, nullptr),
    numberSetting("touchPauseY", &GameSettings::touchPauseY, -2000, 2000, 0, nullptr, nullptr),
    numberSetting("touchPauseSize", &GameSettings::touchPauseSize, 0.75f, 1.5f, 1, nullptr,
                  nullptr),
    // The stick's ring where it rests (a thumb lands anywhere on the left half), and its size,
    // which is its travel too.
    numberSetting("touchStickX", &GameSettings::touchStickX, -2000, 2000, 0, nullptr, nullptr),
    numberSetting("touchStickY", &GameSettings::touchStickY, -2000, 2000, 0, nullptr, nullptr),
    numberSetting("touchStickSize", &GameSettings::touchStickSize, 0.75f, 1.5f, 1, nullptr,
                  nullptr),
    numberSetting("touchOpacity", &GameSettings::touchOpacity, 0.2f, 1, 1, nullptr, nullptr),
    // Aim by tilting the phone (its gyroscope, or a controller's), and how far the view turns for
    // a turn of the phone; a buzz on a hurt, a kill, a blast nearby. The first options page sets
    // them (UI_PhoneOptions).
    flagSetting("tiltAim", &GameSettings::tiltAim, false, nullptr, nullptr),
    numberSetting("tiltSensitivity", &GameSettings::tiltSensitivity, 0.25f, 3, 1, nullptr, nullptr),
    flagSetting("vibration", &GameSettings::vibration, true, nullptr, nullptr),
};
inline constexpr std::size_t kSettingCount = std::size(kSettingRows);

// The row whose widget is `widget`; naming none fails to compile where it is constant.
consteval std::size_t settingRowOfWidget(std::string_view widget) {
    for (std::size_t i = 0; i < kSettingCount; ++i)
        if (kSettingRows[i].widget && widget == kSettingRows[i].widget)
            return i;
    throw "no setting row has this widget";
}

// Hands one setting of `s` to its hook in `world`, when the hook is filled.
void applySetting(World& world, const SettingRow& row, const GameSettings& s);

}  // namespace wattle

#pragma once
// Where each setting of the settings page reaches the engine: one hook per setting, filled by
// the program (audio volumes, the camera's field of view, the window, the input bindings).
// A hook left empty means the service is not in this build; the setting is still kept and
// saved. Which hook a setting calls: its row (SettingRows.h).
#include <functional>

#include "engine/core/WorldService.h"

namespace wattle {

class World;
struct GameSettings;

// Straight into the crosshair's switch: it is the game's own, not an engine service.
void setCrosshairShown(bool on);

struct SettingsApply : WorldService {
    std::function<void(float)> masterVolume;     // 0..1
    std::function<void(float)> effectsVolume;    // 0..1
    std::function<void(float)> lookSensitivity;  // multiplier
    std::function<void(float)> stickDeadZone;    // fraction of the stick's travel
    std::function<void(float)> fieldOfView;      // degrees, vertical
    std::function<void(bool)> fullscreen;
    std::function<void(bool)> vsync;
    std::function<void(bool)> crosshair = setCrosshairShown;
    // Opens the key and controller rebinding.
    std::function<void()> openRebinding;

    // The world's hooks, made (empty) on first use.
    static SettingsApply& of(World& world);
};

// Every setting, handed to its hook in `world` in the rows' order.
void applyGameSettings(World& world, const GameSettings& s);

}  // namespace wattle

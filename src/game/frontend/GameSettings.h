#pragma once
// The settings beyond the four saved keys of the global record: volumes, look sensitivity, the
// stick's dead zone, field of view, the window and the crosshair. They live in their own file
// ("settings.json" beside the preference file) so they never touch those four keys.
#include <optional>
#include <string>
#include <string_view>

namespace wattle {

// Where the player put one on-screen control (the touch layout editor): its offset from its
// default place, reference pixels (x right, y up), and its size as a fraction of the default.
struct TouchPlace {
    float x = 0, y = 0;
    float size = 1;
    bool operator==(const TouchPlace&) const = default;
};

struct GameSettings {
    // Ranges, defaults and what each means: the settings rows (SettingRows.h).
    float masterVolume;
    float effectsVolume;
    float lookSensitivity;
    float stickDeadZone;
    float fieldOfView;
    bool fullscreen;
    bool vsync;
    bool crosshair;
    // The on-screen controls: Fire, Reload, Grenade, Swap, Pause and the stick's resting ring as
    // placed (TouchPlace's three numbers each), and how opaque they are drawn.
    float touchFireX, touchFireY, touchFireSize;
    float touchReloadX, touchReloadY, touchReloadSize;
    float touchGrenadeX, touchGrenadeY, touchGrenadeSize;
    float touchSwapX, touchSwapY, touchSwapSize;
    float touchPauseX, touchPauseY, touchPauseSize;
    float touchStickX, touchStickY, touchStickSize;
    float touchOpacity;
    bool tiltAim;
    float tiltSensitivity;
    bool vibration;

    // The control keyed "Fire", "Reload", "Grenade", "Swap", "Pause" or "Stick": its place, or
    // none for another key; and setting it (false for another key).
    std::optional<TouchPlace> touchPlace(std::string_view key) const;
    bool setTouchPlace(std::string_view key, const TouchPlace& place);
    // Every key a place is kept under, in that order.
    static constexpr const char* kTouchPlaces[] = {"Fire", "Reload", "Grenade",
                                                   "Swap", "Pause",  "Stick"};

    // Every setting at its row's default.
    GameSettings();
    bool operator==(const GameSettings&) const = default;

    // The settings of this run: read at start, changed by the settings page.
    static GameSettings& current();
    // Every value brought into its range (a hand-edited file may hold anything).
    void clampToRanges();
};

// The settings file beside a preference file: ".../prefs.json" gives ".../settings.json", any
// other ".../NAME.json" gives ".../NAME.settings.json" (so runs on their own preference files
// keep their own settings too).
std::string settingsPathBeside(const std::string& prefsPath);

// Where this run keeps its settings; set at start, empty when the run has no preference file.
std::string& gameSettingsPath();

// Reads the file. A missing file gives the defaults. A damaged one (not JSON, not an object, a
// value of the wrong type) gives the defaults with one log line, and is moved aside unchanged
// (PATH.damaged, or PATH.damaged-N). Unknown keys are ignored; values out of range are clamped.
// `refused` (if given) says the path was no file of ours (a folder, FIFO, device, or over
// 1 MB): it was not read, and must not be saved over.
GameSettings loadGameSettings(const std::string& path, bool* refused = nullptr);

// Writes every setting: a temporary file, flushed to disk, renamed over the old one, so a crash
// never leaves half a file. Returns false with a log line on failure; the old file stays.
bool saveGameSettings(const std::string& path, const GameSettings& settings);

}  // namespace wattle

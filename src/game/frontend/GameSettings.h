#pragma once
// The settings beyond the four saved keys of the global record: volumes, look sensitivity, the
// stick's dead zone, field of view and the window. They live in their own file
// ("settings.json" beside the preference file) so they never touch those four keys.
#include <string>

namespace wattle {

struct GameSettings {
    float masterVolume = 1.0f;     // 0..1
    float effectsVolume = 1.0f;    // 0..1
    float lookSensitivity = 1.0f;  // multiplier of the look speed, 0.1..3
    float stickDeadZone = 0.15f;   // fraction of the stick's travel ignored, 0..0.5
    float fieldOfView = 60.0f;     // vertical, degrees, 50..100
    bool fullscreen = false;
    bool vsync = true;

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

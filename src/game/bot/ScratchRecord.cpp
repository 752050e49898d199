#include "game/bot/ScratchRecord.h"

#include <nlohmann/json.hpp>

#include "engine/input/InputDevices.h"
#include "engine/render/GraphicsQuality.h"
#include "game/frontend/SettingsApply.h"
#include "game/state/GlobalVars.h"

namespace wattle {

namespace {
// The saved keys of the global record; the scratch store starts with the player's values, so a
// screen that reads them (the splash screen) plays with the player's settings.
constexpr const char* kSavedKeys[] = {"HighScore", "GraphicsQuality", "AimAssist", "InvertY"};
}  // namespace

void ScratchRecord::begin(World& world) {
    // A second begin would otherwise copy the scratch values over the player's, and end would then
    // restore those.
    if (saved_)
        return;
    PrefStore& store = PrefStore::instance();
    InputDevices& devices = InputDevices::of(world);
    // Taken before the store is reopened and the paths are cleared below, since both overwrite
    // what is copied here.
    saved_ = Saved{store,
                   gameSettingsPath(),
                   devices.bindingsPath(),
                   GameSettings::current(),
                   GlobalVars::Score,
                   GlobalVars::HighScore,
                   GlobalVars::GraphicsQuality,
                   GlobalVars::AimAssist,
                   GlobalVars::InvertY};
    // Starting from an object makes an empty copy dump as "{}", not "null"; a key the player never
    // saved stays absent.
    nlohmann::json copy = nlohmann::json::object();
    for (const char* key : kSavedKeys)
        if (store.hasKey(key))
            copy[key] = store.getInt(key);
    store.openText(copy.dump(), "the autoplay's scratch preferences");
    gameSettingsPath().clear();
    devices.setBindingsPath("");
}

void ScratchRecord::end(World& world) {
    if (!saved_)
        return;
    Saved& s = *saved_;
    PrefStore::instance() = s.prefs;
    gameSettingsPath() = s.settingsPath;
    InputDevices::of(world).setBindingsPath(s.bindingsPath);
    GameSettings::current() = s.settings;
    applyGameSettings(world, s.settings);
    GlobalVars::Score = s.score;
    GlobalVars::HighScore = s.highScore;
    GlobalVars::GraphicsQuality = s.graphicsQuality;
    GlobalVars::AimAssist = s.aimAssist;
    GlobalVars::InvertY = s.invertY;
    GraphicsQuality::of(world).setQualityLevel(GlobalVars::GraphicsQuality, true);
    saved_.reset();
}

}  // namespace wattle

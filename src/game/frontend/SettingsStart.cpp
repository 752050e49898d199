// The settings of the settings page are read and applied once, before the first scene, so
// every scene starts with them.
#include "engine/app/StartHooks.h"
#include "engine/core/PrefStore.h"
#include "game/frontend/GameSettings.h"
#include "game/frontend/SettingsApply.h"

namespace wattle {
namespace {

const bool registered = registerStartHook("settings", [](World& world) {
    const std::string& prefs = PrefStore::instance().path();
    gameSettingsPath() = prefs.empty() ? std::string() : settingsPathBeside(prefs);
    bool refused = false;
    GameSettings::current() = gameSettingsPath().empty()
                                  ? GameSettings{}
                                  : loadGameSettings(gameSettingsPath(), &refused);
    if (refused)
        gameSettingsPath().clear();
    applyGameSettings(world, GameSettings::current());
});

}  // namespace
}  // namespace wattle

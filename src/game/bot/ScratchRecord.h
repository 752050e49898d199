#pragma once
// While the game plays itself it plays on a scratch copy of the player's record: the preference
// store held in memory (so no save reaches a file), the settings file and bindings file out of
// reach, and on the way out the score, best score and settings exactly as they were.
#include <optional>
#include <string>

#include "engine/core/PrefStore.h"
#include "game/frontend/GameSettings.h"

namespace wattle {

class World;

class ScratchRecord {
public:
    // Takes the copy and puts the scratch store in place; from here on nothing is written.
    void begin(World& world);
    // Puts everything back; does nothing when no copy is held.
    void end(World& world);
    bool active() const { return saved_.has_value(); }

private:
    struct Saved {
        PrefStore prefs;
        std::string settingsPath;
        std::string bindingsPath;
        GameSettings settings;
        int score = 0;
        int highScore = 0;
        int graphicsQuality = 0;
        int aimAssist = 0;
        int invertY = 0;
    };
    std::optional<Saved> saved_;
};

}  // namespace wattle

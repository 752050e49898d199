#pragma once
// The few names of the game that the console, the state dump and the renderer need, registered by
// the game (src/game/state) so the engine holds none of them. Empty until the game registers them:
// the console then has no bare field names and no input player, the dump no player, and the
// renderer no body that keeps out of its own shadows.
#include <string>

namespace wattle {

struct GameWords {
    std::string globalRecord;    // the record whose statics the console reaches by bare name
    std::string globalsSection;  // the dump's section for that record's fields
    std::string staticsSection;  // the dump's section for every other class static
    std::string playerHandle;    // the action-input player the console presses actions for
    std::string playerTag;       // the tag of the player's body (the view's owner: casts no shadow)
    std::string cameraType;      // the component class that marks the player's camera
    // Sent to the player's body after the console turns or moves it (aim, teleport), so the
    // game's own look and movement take the new facing as theirs.
    std::string viewMovedMessage;
};

// Registered from a static initialiser; a later registration replaces the words it gives.
bool registerGameWords(const GameWords& words);
const GameWords& gameWords();

}  // namespace wattle

// The game's names that the engine's console and state dump use: the global record, the dump's
// sections, the player's input handle, tag and camera (the turkeys register their own section).
#include "engine/console/GameWords.h"

namespace wattle {
namespace {

const bool words = registerGameWords({
    .globalRecord = "GlobalVars",
    .globalsSection = "globals",
    .staticsSection = "statics",
    .playerHandle = "Player0",
    .playerTag = "Player",
    .cameraType = "Camera",
    .viewMovedMessage = "OnViewMoved",
});

}  // namespace
}  // namespace wattle

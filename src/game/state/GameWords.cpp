// The game's names that the engine's console and state dump use: the global record, the dump's
// sections, the player's input handle, tag and camera. The turkeys' section starts as an empty
// list; the turkeys register the real one.
#include "engine/app/GameWords.h"

#include "engine/app/StateDump.h"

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

const bool turkeys = registerDumpSection(
    "turkeys", [](World&) { return nlohmann::ordered_json::array(); }, false);

}  // namespace
}  // namespace wattle

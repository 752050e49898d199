// Every reader of actions goes through GlobalVars.player; it is set before any scene starts, so a
// run may begin in any scene, not only the splash screen.
#include "engine/app/StartHooks.h"
#include "engine/console/GameWords.h"
#include "engine/core/World.h"
#include "engine/input/ActionInput.h"
#include "game/state/GlobalVars.h"

namespace wattle {
namespace {

const bool registered = registerStartHook("player handle", [](World& world) {
    GlobalVars::player = &ActionInput::of(world).player(gameWords().playerHandle);
});

}  // namespace
}  // namespace wattle

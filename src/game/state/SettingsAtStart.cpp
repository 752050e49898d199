// The saved settings are read once at program start, before the first scene, whichever scene
// that is; a run that enters a level directly plays with the player's settings, and a Save there
// keeps them instead of writing the defaults over them.
#include "engine/app/StartHooks.h"
#include "game/state/GlobalVars.h"

namespace wattle {
namespace {

const bool registered = registerStartHook("saved settings", [](World&) { GlobalVars::Load(); });

}  // namespace
}  // namespace wattle

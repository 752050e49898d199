#pragma once
// Whether the player has at least one game controller assigned (the splash screen's count).
#include "engine/input/ActionInput.h"
#include "game/state/GlobalVars.h"

namespace wattle {

inline bool controllerAssigned() {
    return GlobalVars::player && GlobalVars::player->controllerCount() >= 1;
}

}  // namespace wattle

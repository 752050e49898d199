/*
 * Hands its object to the world's keepAcrossLoads once, at start; there are no fields to register.
 */
#include "game/flow/SetDontDestroyOnLoad.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace wattle {

void SetDontDestroyOnLoad::onStart() {
    world().keepAcrossLoads(object());
}

void SetDontDestroyOnLoad::describe(TypeBuilder<SetDontDestroyOnLoad>&) {}

WATTLE_COMPONENT(SetDontDestroyOnLoad);

}  // namespace wattle

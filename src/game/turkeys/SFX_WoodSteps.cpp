/*
 * Turns the player's trigger contacts into the shared GlobalVars::OnWood flag, set on entering and
 * cleared on leaving; colliders without the Player tag change nothing.
 */
#include "game/turkeys/SFX_WoodSteps.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/state/GlobalVars.h"

namespace wattle {

void SFX_WoodSteps::onTriggerEnter(Collider& other) {
    if (other.object().hasTag("Player"))
        GlobalVars::OnWood = true;
}

void SFX_WoodSteps::onTriggerLeave(Collider& other) {
    if (other.object().hasTag("Player"))
        GlobalVars::OnWood = false;
}

void SFX_WoodSteps::describe(TypeBuilder<SFX_WoodSteps>&) {}

WATTLE_COMPONENT(SFX_WoodSteps);

}  // namespace wattle

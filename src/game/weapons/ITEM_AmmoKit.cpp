/*
 * Gives ammunition once when the living player enters the trigger, then removes itself. Collected
 * links the two halves: onTriggerEnter sets it along with the reward, and onFrame does nothing
 * until it is set.
 */
#include "game/weapons/ITEM_AmmoKit.h"

#include "engine/anim/Tween.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/state/GlobalVars.h"
#include "game/weapons/WeaponInHand.h"

namespace wattle {

namespace {
constexpr float kFadeTime = 1.0f;  // seconds, also the time until removal
}

void ITEM_AmmoKit::onStart() {
    TheAudio = object().get<AudioPlayer>();
}

void ITEM_AmmoKit::onTriggerEnter(Collider& other) {
    // The kit stays in the scene while it fades, so Collected stops a second entry from paying out
    // again.
    if (!other.object().hasTag("Player") || GlobalVars::PlayerHealth <= 0 || Collected)
        return;
    Collected = true;
    // This only starts the fade; the removal is timed separately in onFrame.
    Tween::of(world()).fadeTo(object(), 0, kFadeTime);
    // No upper limit on either.
    if (secondWeaponThrown())  // a full set of knives
        GlobalVars::Ammo2 += GlobalVars::Ammo2Max;
    else
        GlobalVars::Clips += GlobalVars::ClipsPickup;
    if (TheAudio)
        TheAudio->playOneShot(PickUpSound);
}

void ITEM_AmmoKit::onFrame() {
    if (!Collected)
        return;
    // Alpha starts at 1, which matches kFadeTime; change one without the other and the kit
    // vanishes mid-fade or lingers after it.
    Alpha -= deltaTime();
    if (Alpha <= 0)
        world().destroy(object());
}

void ITEM_AmmoKit::describe(TypeBuilder<ITEM_AmmoKit>& t) {
    t.field("PickUpSound", &ITEM_AmmoKit::PickUpSound);
}
WATTLE_COMPONENT(ITEM_AmmoKit);

}  // namespace wattle

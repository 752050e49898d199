/*
 * Restores the living player's health once on contact, then removes itself after a fade. The
 * trigger handler gives the whole reward at once and sets Collected, which starts the countdown in
 * onFrame. The screen flash, the sound and the effect are each skipped when their object or
 * template is absent, without holding back the healing.
 */
#include "game/weapons/ITEM_HealthKit.h"

#include "engine/anim/Tween.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/state/GlobalVars.h"

namespace wattle {

namespace {
constexpr float kFadeTime = 1.0f;       // seconds, also the time until removal
constexpr Vec3 kEffectTurn{-90, 0, 0};  // degrees
}  // namespace

void ITEM_HealthKit::onStart() {
    Screenfader = world().findWithTag("Fader");
    TheAudio = object().get<AudioPlayer>();
}

void ITEM_HealthKit::onTriggerEnter(Collider& other) {
    // A player at 0 health or below cannot be revived by a kit, and one already taken gives
    // nothing while it fades.
    if (!other.object().hasTag("Player") || GlobalVars::PlayerHealth <= 0 || Collected)
        return;
    Collected = true;
    Tween::of(world()).fadeTo(object(), 0, kFadeTime);
    // Assigned rather than added, so the amount left does not matter; a player at full health uses
    // up the kit too.
    GlobalVars::PlayerHealth = GlobalVars::PlayerHealthMax;
    if (SceneObject* fader = Screenfader.get())
        world().sendMessage(*fader, "FlashScreenGreen");
    if (TheAudio)
        TheAudio->playOneShot(PickUpSound);
    if (SceneObject* fx = Effect.get()) {
        SceneObject& taker = other.object();
        SceneObject& copy = world().copy(*fx, taker.position(), Quat::fromEuler(kEffectTurn));
        // Attached to the taker and not to the kit, so the effect does not go when the kit is
        // destroyed.
        copy.setParent(&taker, true);  // follows the player
    }
}

void ITEM_HealthKit::onFrame() {
    if (!Collected)
        return;
    // Counts down from 1: with frames of 0.25 s the kit is destroyed on the fourth.
    Alpha -= deltaTime();
    if (Alpha <= 0)
        world().destroy(object());
}

void ITEM_HealthKit::describe(TypeBuilder<ITEM_HealthKit>& t) {
    t.field("PickUpSound", &ITEM_HealthKit::PickUpSound).field("Effect", &ITEM_HealthKit::Effect);
}
WATTLE_COMPONENT(ITEM_HealthKit);

}  // namespace wattle

// GameController's weapon switching: the model in hand is replaced by a fresh copy under the
// right anchor, the weapon's statistics go into GlobalVars, and the arms take the new pose.
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/flow/GameController.h"
#include "game/player/WeaponCatalogue.h"
#include "game/state/GlobalVars.h"

namespace wattle {

namespace {
const MessageId kSetGunPose("SetGunPose");
}

// Both switches call this before putInHand, which overwrites the handle and would otherwise leave
// the old model in the scene with nothing pointing to it.
void GameController::dropWeaponInHand() {
    if (SceneObject* old = GlobalVars::WeaponObject.get())
        world().destroy(*old);
    GlobalVars::WeaponObject = {};
}

// Spawns a copy of the model at the anchor, records it in GlobalVars::WeaponObject and returns it.
// On a null model or anchor it returns null, while the statistics the caller has already written
// stay in force.
SceneObject* GameController::putInHand(SceneObject* model, SceneObject* anchor,
                                       bool defaultGunOffset, Vec3 localEuler) {
    if (!model || !anchor) {
        logLine("GameController on \"" + object().name() +
                "\": no weapon model or anchor for the weapon in hand; the hand stays empty");
        return nullptr;
    }
    Vec3 position = anchor->position();
    // The template's local position is added without turning it by the anchor's rotation: an
    // anchor at (10, 2, 5) and a template at (0, 0.5, 0) give (10, 2.5, 5).
    if (defaultGunOffset)
        if (SceneObject* pistol = DefaultGun.get())
            position += pistol->localPosition();
    SceneObject& copy = world().copy(*model, position, anchor->rotation());
    GlobalVars::WeaponObject = copy;
    copy.setParent(anchor, true);
    // Set after parenting, so the angles are relative to the anchor and replace the rotation given
    // at the spawn.
    copy.setLocalEuler(localEuler);
    return &copy;
}

// Leaves SecondWeapon, Ammo2 and Clips untouched, so a later swap finds the second weapon with the
// ammunition it had.
void GameController::SwitchToDefaultWeapon() {
    logLine("Creating Gun");
    UsingSecondWeapon = false;
    dropWeaponInHand();
    const WeaponStats& s = pistolStats();
    GlobalVars::WeaponStrength = s.strength;
    GlobalVars::WeaponHoldType = s.holdType;
    GlobalVars::WeaponSpread = s.spread;
    GlobalVars::WeaponAuto = s.automatic;
    GlobalVars::WeaponSpeed = s.speed;
    GlobalVars::CurrentGunDamage = s.damage;
    putInHand(DefaultGun.get(), GunSlot.get(), true, s.localEuler);
    // Sent last, because the handler picks its clip from the weapon in hand at the time it runs.
    if (SceneObject* arms = PlayerAnimate.get())
        world().sendMessage(*arms, kSetGunPose);
}

void GameController::SwitchToSecondWeapon() {
    UsingSecondWeapon = true;
    logLine("Creating Second Gun");
    dropWeaponInHand();
    logLine("Second Weapon: " + std::to_string(GlobalVars::SecondWeapon));
    // This value stands if no model can be put in hand.
    GlobalVars::WeaponAngle = Quat::identity();

    SceneObject* model = DefaultGun.get();
    SceneObject* anchor = GunSlot.get();
    bool offset = true;
    Vec3 turn = pistolStats().localEuler;
    if (const WeaponStats* s = secondWeaponStats(GlobalVars::SecondWeapon)) {
        GlobalVars::CurrentGunDamage = s->damage;
        GlobalVars::WeaponSpread = s->spread;
        GlobalVars::WeaponAuto = s->automatic;
        GlobalVars::WeaponStrength = s->strength;
        GlobalVars::WeaponHoldType = s->holdType;
        GlobalVars::WeaponSpeed = s->speed;
        // A negative index becomes a huge unsigned value, so the one size test covers both ends;
        // an index outside Guns gives a null model and thus an empty hand.
        std::size_t i = static_cast<std::size_t>(s->gunIndex);
        model = i < Guns.size() ? Guns[i].get() : nullptr;
        anchor = s->anchor == WeaponAnchor::KnifeSlot ? KnifeSlot.get() : GunSlot.get();
        offset = s->defaultGunOffset;
        turn = s->localEuler;
    } else {
        // A value that names no weapon: the pistol's model with the gun hold; damage, spread,
        // automatic fire and speed stay as they were.
        GlobalVars::WeaponStrength = 1;
        GlobalVars::WeaponHoldType = 1;
    }
    // Read once the copy is parented and turned, so the angle holds the row's turn.
    if (SceneObject* copy = putInHand(model, anchor, offset, turn))
        GlobalVars::WeaponAngle = copy->localRotation();
    if (SceneObject* arms = PlayerAnimate.get())
        world().sendMessage(*arms, kSetGunPose);
}

void GameController::SwapWeapon() {
    if (GlobalVars::SecondWeapon == WPN_None)
        return;
    if (UsingSecondWeapon) {
        SwitchToDefaultWeapon();
        UsingSecondWeapon = false;
    } else {
        SwitchToSecondWeapon();
        UsingSecondWeapon = true;
    }
}

}  // namespace wattle

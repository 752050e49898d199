#pragma once
// Which weapon is in hand, and the arms that show it. The level controller publishes these two as
// GameController::UsingSecondWeapon and GameController::PlayerAnimator; the weapons, the poses and
// the heads-up display read them here.
#include "engine/core/ObjectRef.h"
#include "game/weapons/Weapons.h"

namespace wattle {

struct WeaponInHand {
    // The second weapon, not the pistol, is in hand.
    static inline bool UsingSecondWeapon = false;
    // The player's animation object, to which the weapons send their named messages.
    static inline ObjectRef PlayerAnimator;
};

// The row of GlobalVars::SecondWeapon, or null when none (or no weapon) is chosen.
const Weapon* chosenSecondWeapon();
// The chosen second weapon is thrown, not fired (the knife).
bool secondWeaponThrown();
// A thrown weapon is in hand.
bool thrownWeaponInHand();
// The row of what is in hand: the pistol unless the chosen second weapon is.
const Weapon& weaponInHand();

}  // namespace wattle

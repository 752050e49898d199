/*
 * Looks up the weapon row afresh on each call from UsingSecondWeapon and GlobalVars::SecondWeapon,
 * so no stored answer can go stale after a switch.
 */
#include "game/weapons/WeaponInHand.h"

#include "game/state/GlobalVars.h"

namespace wattle {

const Weapon* chosenSecondWeapon() {
    return secondWeapon(GlobalVars::SecondWeapon);
}

bool secondWeaponThrown() {
    const Weapon* w = chosenSecondWeapon();
    return w && w->thrown;
}

bool thrownWeaponInHand() {
    return WeaponInHand::UsingSecondWeapon && secondWeaponThrown();
}

const Weapon& weaponInHand() {
    // An unknown second weapon falls back to the pistol's row.
    const Weapon* w = WeaponInHand::UsingSecondWeapon ? chosenSecondWeapon() : nullptr;
    return w ? *w : pistol();
}

}  // namespace wattle

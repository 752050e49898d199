#pragma once
// Every weapon the player can hold, one row each: what the weapon-selection screen offers, the
// stock a level starts with, the statistics a switch writes into GlobalVars, how it is held and
// where its model goes. A new weapon is one row here and one model template.
#include <span>

#include "engine/core/Math.h"

namespace wattle {

// Weapon identifiers; GlobalVars::SecondWeapon holds one. GameController::WPN_* are the same.
inline constexpr int WPN_None = 0;  // no second weapon chosen
inline constexpr int WPN_MP5 = 1;
inline constexpr int WPN_Knife = 2;
inline constexpr int WPN_Scar = 3;
inline constexpr int WPN_AK74 = 4;
inline constexpr int WPN_Remington = 5;
inline constexpr int WPN_SVD = 6;
inline constexpr int WPN_MAC10 = 7;

enum class WeaponAnchor { GunSlot, KnifeSlot };

struct Weapon {
    int id;            // WPN_*; the pistol, always carried, has WPN_None
    const char* name;  // for people reading logs and tests
    int unlockLevel;   // first level the weapon-selection screen lets it be taken; 0: never offered
    int magazine;      // a full magazine (shots, or knives): Ammo2Max and Ammo2 at level start
    int clips;         // spare magazines at level start, and per ammunition kit: ClipsPickup
    float damage;      // CurrentGunDamage: health a turkey loses per hit
    float rate;        // WeaponTimer: seconds a shot blocks the trigger
    float spread;      // WeaponSpread written by a switch
    float startSpread;     // WeaponSpread from level start until the first swap
    bool automatic;        // WeaponAuto: the block clears by time alone while Fire is held
    bool thrown;           // thrown by KnifeThrow; the firing component never fires it
    const char* holdClip;  // the arms' animation clip while it is in hand
    const char* model;     // the model template; GameController::Guns holds it at id - 1
    WeaponAnchor anchor;
    bool defaultGunOffset;  // spawned at the anchor plus the DefaultGun template's position
    Vec3 localEuler;        // degrees, set after parenting
    float strength;         // WeaponStrength, recorded only
    int holdType;           // WeaponHoldType, recorded only
    float speed;            // WeaponSpeed, recorded only
};

// Every row: the pistol first, then the second weapons in identifier order.
std::span<const Weapon> allWeapons();
// The pistol.
const Weapon& pistol();
// A second weapon's row by identifier, or null for WPN_None and any value that names no weapon.
const Weapon* secondWeapon(int id);

}  // namespace wattle

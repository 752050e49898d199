#pragma once
// What each weapon is: its model and anchor, the statistics a switch writes into GlobalVars, the
// arms' hold clip, and the stock a level starts with.
#include "engine/core/Math.h"

namespace wattle {

enum class WeaponAnchor { GunSlot, KnifeSlot };

struct WeaponStats {
    int gunIndex;  // index into GameController::Guns; -1 is the DefaultGun pistol
    WeaponAnchor anchor;
    bool defaultGunOffset;  // spawned at the anchor plus the DefaultGun template's position
    Vec3 localEuler;        // degrees, set after parenting
    float damage;           // CurrentGunDamage: health a turkey loses per hit
    float spread;           // WeaponSpread
    bool automatic;         // WeaponAuto: fires while Fire is held
    float strength;         // WeaponStrength
    int holdType;           // WeaponHoldType
    float speed;            // WeaponSpeed
    const char* holdClip;   // the arms' animation clip while the weapon is in hand
};

// The pistol, always carried.
const WeaponStats& pistolStats();
// A second weapon's row by identifier (GameController::WPN_MP5 ...), or null for WPN_None and
// any value that names no weapon.
const WeaponStats* secondWeaponStats(int id);

// A second weapon's stock at level start.
struct StartingStock {
    int magazine;     // Ammo2Max and Ammo2
    int spareClips;   // ClipsPickup and Clips
    float shotTimer;  // WeaponTimer, seconds between shots
    float spread;     // WeaponSpread until the first swap
};

// Null for WPN_None and any value that names no weapon.
const StartingStock* startingStock(int id);

}  // namespace wattle

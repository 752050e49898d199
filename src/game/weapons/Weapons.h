#pragma once
// Every weapon the player can hold, one row each: what the weapon-selection screen offers, the
// stock a level starts with, the statistics a switch writes into GlobalVars, how it is held and
// where its model goes. A row states only where it differs from a gun's defaults. A new weapon is
// one row here, its identifier, and its model template (with its entry in the level scenes' Guns
// and the weapon selection's carousel, which the content checker holds to this table).
#include <span>
#include <string_view>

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

// The defaults are a second gun's; a row sets only where it differs.
struct Weapon {
    int id;                // WPN_*; the pistol, always carried, has WPN_None
    const char* name;      // its name wherever one is shown or checked (logs, tests, the curve)
    int unlockLevel = 0;   // first level the weapon-selection screen lets it be taken; 0: never
    int magazine = 30;     // a full magazine (shots, or knives): Ammo2Max and Ammo2 at level start
    int clips = 2;         // spare magazines at level start, and per ammunition kit: ClipsPickup
    float damage = 25;     // CurrentGunDamage: health a turkey loses per hit
    float rate = 0.07f;    // WeaponTimer: seconds a shot blocks the trigger
    float spread = 0.25f;  // WeaponSpread written by a switch
    float startSpread = 1.5f;  // WeaponSpread from level start until the first swap
    bool automatic = false;    // WeaponAuto: the block clears by time alone while Fire is held
    bool thrown = false;       // thrown by KnifeThrow; the firing component never fires it
    const char* holdClip = "MP5Hold";  // the arms' animation clip while it is in hand
    const char* modelName = nullptr;   // the model template, when not named as the weapon
    WeaponAnchor anchor = WeaponAnchor::GunSlot;
    bool defaultGunOffset = true;  // spawned at the anchor plus the DefaultGun template's position
    Vec3 localEuler{0, 0, 90};     // degrees, set after parenting
    float strength = 1;            // WeaponStrength, recorded only
    int holdType = 1;              // WeaponHoldType, recorded only
    float speed = 60;              // WeaponSpeed, recorded only

    // The model template; GameController::Guns holds it at id - 1.
    constexpr const char* model() const { return modelName ? modelName : name; }
};

// The pistol first, then the second weapons in identifier order.
inline constexpr Weapon kWeapons[] = {
    // It reloads without end, so only its magazine of 8 is stock; its shots are one per press.
    {.id = WPN_None,
     .name = "Pistol",
     .magazine = 8,
     .clips = 0,
     .damage = 20,
     .rate = 0,
     .spread = 0,
     .startSpread = 0,
     .holdClip = "MakarovHold",
     .holdType = 0,
     .speed = 70},
    {.id = WPN_MP5,
     .name = "MP5",
     .unlockLevel = 3,
     .spread = 0.5f,
     .automatic = true,
     .speed = 70},
    {.id = WPN_Knife,
     .name = "Knife",
     .unlockLevel = 5,
     .magazine = 6,
     .clips = 0,
     .damage = 75,
     .spread = 0,
     .thrown = true,
     .holdClip = "KnifeHold",
     .anchor = WeaponAnchor::KnifeSlot,
     .defaultGunOffset = false,
     .localEuler = {0, 270, 0},
     .strength = 2,
     .holdType = 2,
     .speed = 30},
    {.id = WPN_Scar,
     .name = "Scar",
     .unlockLevel = 7,
     .rate = 0.1f,
     .spread = 0.5f,
     .automatic = true,
     .speed = 70},
    {.id = WPN_AK74, .name = "AK74"},
    {.id = WPN_Remington,
     .name = "Remington",
     .unlockLevel = 8,
     .magazine = 8,
     .damage = 100,
     .rate = 0.0025f,
     .startSpread = 0,
     .defaultGunOffset = false},
    {.id = WPN_SVD,
     .name = "SVD",
     .unlockLevel = 11,
     .magazine = 8,
     .damage = 125,
     .rate = 0.16f,
     .startSpread = 0,
     .defaultGunOffset = false},
    {.id = WPN_MAC10,
     .name = "MAC10",
     .unlockLevel = 9,
     .rate = 0.075f,
     .startSpread = 0.5f,
     .automatic = true,
     .holdClip = "MakarovHold"},
};

// The identifier of the weapon called `name`; a name of no weapon fails to compile.
consteval int weaponId(std::string_view name) {
    for (const Weapon& w : kWeapons)
        if (name == w.name)
            return w.id;
    throw "no weapon has this name";
}
// The identifiers the game's record holds stay what they are, whatever the table's order.
static_assert(weaponId("Pistol") == WPN_None && weaponId("MP5") == WPN_MP5 &&
              weaponId("Knife") == WPN_Knife && weaponId("Scar") == WPN_Scar &&
              weaponId("AK74") == WPN_AK74 && weaponId("Remington") == WPN_Remington &&
              weaponId("SVD") == WPN_SVD && weaponId("MAC10") == WPN_MAC10);
// GameController::Guns holds the models by identifier, so the second weapons run 1, 2, 3, ...
consteval bool secondWeaponsInIdentifierOrder() {
    for (std::size_t i = 0; i < std::size(kWeapons); ++i)
        if (kWeapons[i].id != static_cast<int>(i))
            return false;
    return true;
}
static_assert(secondWeaponsInIdentifierOrder());

// Every row: the pistol first, then the second weapons in identifier order.
std::span<const Weapon> allWeapons();
// The pistol.
const Weapon& pistol();
// A second weapon's row by identifier, or null for WPN_None and any value that names no weapon.
const Weapon* secondWeapon(int id);
// The name of the weapon with identifier `id` (the pistol's for WPN_None), or null.
const char* weaponName(int id);

}  // namespace wattle

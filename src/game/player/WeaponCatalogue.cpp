/*
 * Holds the constant weapon tables and hands out rows from them: one pistol row, and two parallel
 * arrays for the second weapons. An identifier from WPN_MP5 to WPN_MAC10 selects row id - 1 in
 * both arrays, so their rows must keep the order of the identifiers. The rows are static, so
 * returned pointers and references stay valid for the whole run.
 */
#include "game/player/WeaponCatalogue.h"

#include "game/flow/GameController.h"

namespace wattle {

namespace {
constexpr Vec3 kGunTurn{0, 0, 90};
constexpr Vec3 kKnifeTurn{0, 270, 0};

// The -1 is never used as an index: the switch to the pistol takes its model from DefaultGun.
const WeaponStats kPistol{-1, WeaponAnchor::GunSlot, true, kGunTurn, 20, 0, false, 1, 0,
                          70, "MakarovHold"};

// Indexed by identifier minus 1.
const WeaponStats kSecond[] = {
    {0, WeaponAnchor::GunSlot, true, kGunTurn, 25, 0.5f, true, 1, 1, 70, "MP5Hold"},       // MP5
    {1, WeaponAnchor::KnifeSlot, false, kKnifeTurn, 75, 0, false, 2, 2, 30, "KnifeHold"},  // Knife
    {2, WeaponAnchor::GunSlot, true, kGunTurn, 25, 0.5f, true, 1, 1, 70, "MP5Hold"},       // Scar
    {3, WeaponAnchor::GunSlot, true, kGunTurn, 25, 0.25f, false, 1, 1, 60, "MP5Hold"},     // AK74
    {4, WeaponAnchor::GunSlot, false, kGunTurn, 100, 0.25f, false, 1, 1, 60,
     "MP5Hold"},  // Remington
    {5, WeaponAnchor::GunSlot, false, kGunTurn, 125, 0.25f, false, 1, 1, 60, "MP5Hold"},   // SVD
    {6, WeaponAnchor::GunSlot, true, kGunTurn, 25, 0.25f, true, 1, 1, 60, "MakarovHold"},  // MAC10
};

// A new weapon needs a row here and one in kSecond at the same position.
const StartingStock kStock[] = {
    {30, 2, 0.07f, 1.5f},   // MP5
    {6, 0, 0.07f, 1.5f},    // Knife
    {30, 2, 0.1f, 1.5f},    // Scar
    {30, 2, 0.07f, 1.5f},   // AK74
    {8, 2, 0.0025f, 0},     // Remington
    {8, 2, 0.16f, 0},       // SVD
    {30, 2, 0.075f, 0.5f},  // MAC10
};
}  // namespace

const WeaponStats& pistolStats() {
    return kPistol;
}

const WeaponStats* secondWeaponStats(int id) {
    // The range test guards the indexing, so WPN_None gives null instead of reaching row -1.
    return id >= GameController::WPN_MP5 && id <= GameController::WPN_MAC10 ? &kSecond[id - 1]
                                                                            : nullptr;
}

const StartingStock* startingStock(int id) {
    return id >= GameController::WPN_MP5 && id <= GameController::WPN_MAC10 ? &kStock[id - 1]
                                                                            : nullptr;
}

}  // namespace wattle

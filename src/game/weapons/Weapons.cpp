#include "game/weapons/Weapons.h"

namespace wattle {

std::span<const Weapon> allWeapons() {
    return kWeapons;
}

const Weapon& pistol() {
    return kWeapons[0];
}

const Weapon* secondWeapon(int id) {
    if (id == WPN_None)
        return nullptr;
    for (const Weapon& w : kWeapons)
        if (w.id == id)
            return &w;
    return nullptr;
}

const char* weaponName(int id) {
    for (const Weapon& w : kWeapons)
        if (w.id == id)
            return w.name;
    return nullptr;
}

}  // namespace wattle

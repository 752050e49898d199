#pragma once
// Weapon switching: the model in hand is replaced by a fresh copy under the weapon's anchor, the
// weapon's statistics go into GlobalVars, and the arms take the new pose. The level controller
// owns the rig (its authored anchors and models) and calls these.
#include <string>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "game/weapons/Weapons.h"

namespace wattle {

class SceneObject;
class World;

struct WeaponRig {
    SceneObject* gunSlot = nullptr;     // anchor of every gun model
    SceneObject* knifeSlot = nullptr;   // anchor of the knife model
    SceneObject* defaultGun = nullptr;  // the pistol; its stored position is most guns' offset
    SceneObject* arms = nullptr;        // receives "SetGunPose" after every switch
    const std::vector<TemplateRef>* guns = nullptr;  // second-weapon models, entry = id - 1
    std::string owner;                               // the object holding the rig, for the log
};

// The model of a second weapon: the rig's entry at id - 1; when the rig lists no models at all,
// the weapon's own model template.
SceneObject* secondWeaponModel(World& world, const std::vector<TemplateRef>& guns,
                               const Weapon& weapon);

void switchToDefaultWeapon(World& world, const WeaponRig& rig);
void switchToSecondWeapon(World& world, const WeaponRig& rig);
// Toggles between the two; nothing when no second weapon is chosen.
void swapWeapon(World& world, const WeaponRig& rig);

}  // namespace wattle

#include "game/weapons/WeaponSwitching.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/state/GlobalVars.h"
#include "game/weapons/WeaponInHand.h"

namespace wattle {

namespace {
const MessageId kSetGunPose("SetGunPose");

void dropWeaponInHand(World& world) {
    if (SceneObject* old = GlobalVars::WeaponObject.get())
        world.destroy(*old);
    // Cleared here because putInHand may give up before it stores a new copy.
    GlobalVars::WeaponObject = {};
}

// Copies a weapon model at the anchor (plus the pistol's offset) with the anchor's rotation,
// parents it to the anchor and turns it; the copy becomes GlobalVars::WeaponObject.
SceneObject* putInHand(World& world, const WeaponRig& rig, SceneObject* model, SceneObject* anchor,
                       bool defaultGunOffset, Vec3 localEuler) {
    if (!model || !anchor) {
        logWarning("GameController on \"" + rig.owner +
                   "\": no weapon model or anchor for the weapon in hand; the hand stays empty");
        return nullptr;
    }
    // The offset is taken along the anchor's own axes: added along the world's, it would put the
    // weapon somewhere else in the view for every way the player faces when switching.
    Vec3 position = anchor->position();
    if (defaultGunOffset && rig.defaultGun)
        position = anchor->transformPoint(rig.defaultGun->localPosition());
    SceneObject& copy = world.copy(*model, position, anchor->rotation());
    GlobalVars::WeaponObject = copy;
    copy.setParent(anchor, true);
    copy.setLocalEuler(localEuler);
    return &copy;
}

// WeaponTimer, Ammo2Max and the ammunition counts are not written here, so a switch leaves them as
// they were.
void writeStatistics(const Weapon& w) {
    GlobalVars::CurrentGunDamage = w.damage;
    GlobalVars::WeaponSpread = w.spread;
    GlobalVars::WeaponAuto = w.automatic;
    GlobalVars::WeaponStrength = w.strength;
    GlobalVars::WeaponHoldType = w.holdType;
    GlobalVars::WeaponSpeed = w.speed;
}

void tellArms(World& world, const WeaponRig& rig) {
    if (rig.arms)
        world.sendMessage(*rig.arms, kSetGunPose);
}
}  // namespace

SceneObject* secondWeaponModel(World& world, const std::vector<TemplateRef>& guns,
                               const Weapon& weapon) {
    if (guns.empty()) {
        SceneManager& scenes = world.scenes();
        return scenes.templateExists(weapon.model()) ? &scenes.templateByName(weapon.model())
                                                     : nullptr;
    }
    std::size_t i = static_cast<std::size_t>(weapon.id - 1);
    return i < guns.size() ? guns[i].get() : nullptr;
}

void switchToDefaultWeapon(World& world, const WeaponRig& rig) {
    logLine("Creating Gun");
    WeaponInHand::UsingSecondWeapon = false;
    dropWeaponInHand(world);
    const Weapon& p = pistol();
    writeStatistics(p);
    putInHand(world, rig, rig.defaultGun, rig.gunSlot, p.defaultGunOffset, p.localEuler);
    tellArms(world, rig);
}

void switchToSecondWeapon(World& world, const WeaponRig& rig) {
    WeaponInHand::UsingSecondWeapon = true;
    logLine("Creating Second Gun");
    dropWeaponInHand(world);
    logLine("Second Weapon: " + std::to_string(GlobalVars::SecondWeapon));
    GlobalVars::WeaponAngle = Quat::identity();

    // Starts from the pistol's model and placement, which stay in force when no row is found
    // below.
    SceneObject* model = rig.defaultGun;
    SceneObject* anchor = rig.gunSlot;
    bool offset = pistol().defaultGunOffset;
    Vec3 turn = pistol().localEuler;
    if (const Weapon* w = chosenSecondWeapon()) {
        writeStatistics(*w);
        // A rig without a list is treated like one with an empty list, so the model is looked up
        // by template name. Both choices are existing vectors, so none is copied.
        static const std::vector<TemplateRef> kNoModels;
        model = secondWeaponModel(world, rig.guns ? *rig.guns : kNoModels, *w);
        anchor = w->anchor == WeaponAnchor::KnifeSlot ? rig.knifeSlot : rig.gunSlot;
        offset = w->defaultGunOffset;
        turn = w->localEuler;
    } else {
        // A value that names no weapon: the pistol's model with the gun hold; damage, spread,
        // automatic fire and speed stay as they were.
        GlobalVars::WeaponStrength = 1;
        GlobalVars::WeaponHoldType = 1;
    }
    // Read back after the turn has been applied; when nothing was spawned, the identity set above
    // remains.
    if (SceneObject* copy = putInHand(world, rig, model, anchor, offset, turn))
        GlobalVars::WeaponAngle = copy->localRotation();
    tellArms(world, rig);
}

void swapWeapon(World& world, const WeaponRig& rig) {
    if (GlobalVars::SecondWeapon == WPN_None)
        return;
    if (WeaponInHand::UsingSecondWeapon) {
        switchToDefaultWeapon(world, rig);
        WeaponInHand::UsingSecondWeapon = false;
    } else {
        switchToSecondWeapon(world, rig);
        WeaponInHand::UsingSecondWeapon = true;
    }
}

}  // namespace wattle

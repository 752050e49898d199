/*
 * Runs one frame of the gun in hand as a chain of gates: movement allowed, reload finished, then
 * either the pistol's steps or UpdateSecondWeapon. Both guns share FireBlocked and ReloadTimer,
 * while the ammunition counts live in GlobalVars, outside the component. A shot takes its round
 * first, then launch copies the bullet and play sounds it.
 */
#include "game/weapons/Shoot.h"

#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/ActionInput.h"
#include "engine/physics/RigidBody.h"
#include "game/state/GlobalVars.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/WeaponInHand.h"

namespace wattle {

namespace {
constexpr float kReloadTime = 1.0f;  // seconds, both guns
constexpr float kLaunchFactor = 7;   // velocity = forward x the bullet's speed x 7
constexpr Vec3 kGunTurn{0, 0, 90};   // the gun in hand's local turn after a reload

// With no player set, pressed and held both report false, so the guns see no input.
bool pressed(const char* action) {
    return GlobalVars::player && GlobalVars::player->pressed(action);
}
bool held(const char* action) {
    return GlobalVars::player && GlobalVars::player->held(action);
}
}  // namespace

void Shoot::onStart() {
    TheAudio = object().get<AudioPlayer>();
}

void Shoot::play(const ClipRef& clip) {
    if (TheAudio)
        TheAudio->playOneShot(clip);
}

void Shoot::tellArms(const char* message) {
    if (SceneObject* arms = WeaponInHand::PlayerAnimator.get())
        world().sendMessage(*arms, message);
}

void Shoot::onFrame() {
    if (!GlobalVars::CanMove())
        return;

    // A running reload ends the frame here. The frame that finishes it carries on into the firing
    // code: 0.01 s left less a 0.016 s frame is below zero, is reset to 0, and a shot can follow
    // at once.
    if (ReloadTimer > 0) {
        ReloadTimer -= deltaTime();
        if (ReloadTimer > 0)
            return;
        ReloadTimer = 0;
        if (WeaponInHand::UsingSecondWeapon)
            if (SceneObject* gun = GlobalVars::WeaponObject.get())
                gun->setLocalEuler(kGunTurn);
        tellArms("SetGunPose");
    }

    if (WeaponInHand::UsingSecondWeapon) {
        UpdateSecondWeapon();
        return;
    }

    // The pistol refills before it could fire empty, so it never clicks.
    if (GlobalVars::Ammo < 1 || pressed("Reload")) {
        // The magazine is full from the start of the reload; ReloadTimer is what holds back the
        // next shot.
        GlobalVars::Ammo = pistol().magazine;
        tellArms("WeaponReload");
        ReloadTimer = kReloadTime;
        return;
    }
    if (pressed("Fire") && !FireBlocked) {
        GlobalVars::Ammo -= 1;
        launch({});
        play(SFX_Shoot);
        FireBlocked = true;
    } else if (!held("Fire1") && FireBlocked) {
        FireBlocked = false;
    }
}

void Shoot::UpdateSecondWeapon() {
    // With 5 shots left, 2 clips and a magazine of 30, Reload leaves 1 clip and 30 shots, not 35.
    // An empty gun without clips falls through, so the trigger below can still click.
    if (GlobalVars::Ammo2 < 1 || pressed("Reload")) {
        GlobalVars::Ammo2 = 0;  // what was left in the magazine is lost
        if (GlobalVars::Clips >= 1) {
            GlobalVars::Clips -= 1;
            GlobalVars::Ammo2 += GlobalVars::Ammo2Max;
            tellArms("WeaponReload");
            play(SFX_Reload);
            ReloadTimer = kReloadTime;
            return;
        }
    }

    bool trigger = held("Fire");
    if (trigger && !FireBlocked) {
        // Returning before the block is set leaves the count, FireBlocked and FireTimer untouched
        // for a thrown weapon.
        if (secondWeaponThrown())
            return;  // thrown by KnifeThrow
        if (GlobalVars::Ammo2 < 1) {
            logLine("Playing empty sound.");
            play(SFX_Empty);
        } else {
            GlobalVars::Ammo2 -= 1;
            Vec3 offset;
            // Two separate statements fix the order of the random draws; as arguments of one call
            // their order would be unspecified. Zero spread draws nothing.
            if (float s = GlobalVars::WeaponSpread; s > 0) {
                float dx = world().random().range(-s, s);
                float dy = world().random().range(-s, s);
                offset = {dx, dy, 0};
            }
            launch(offset);
            play(SFX_Shoot);
        }
        // The empty click blocks the trigger too, so a held trigger does not click on each frame.
        FireBlocked = true;
        FireTimer = GlobalVars::WeaponTimer;
        return;
    }
    if (!FireBlocked)
        return;

    // The frame that clears the block does not fire.
    FireTimer -= deltaTime();
    // An automatic gun needs the time alone, a single-fire gun also a released trigger. With a 0.1
    // s timer and 0.04 s frames the block clears on the third frame after the shot (0.06, 0.02,
    // -0.02) and a held automatic fires on the fourth.
    if (FireTimer <= 0 && (GlobalVars::WeaponAuto || !trigger))
        FireBlocked = false;
}

void Shoot::launch(Vec3 offset) {
    SceneObject* prefab = rocketPrefab.get();
    if (!prefab)
        return;
    SceneObject& muzzle = object();
    SceneObject& shot = world().copy(*prefab, muzzle.position(), muzzle.rotation());
    // Stays 0 for a copy without a Bullet, which then gets no launch velocity.
    float speed = 0;
    if (Bullet* b = shot.get<Bullet>()) {
        speed = b->speed;
        b->StartPos = muzzle.position() + offset;
    }
    if (RigidBody* rb = shot.get<RigidBody>())
        rb->setVelocity(muzzle.forward() * (speed * kLaunchFactor));
}

void Shoot::describe(TypeBuilder<Shoot>& t) {
    t.field("rocketPrefab", &Shoot::rocketPrefab)
        .field("SFX_Shoot", &Shoot::SFX_Shoot)
        .field("SFX_Empty", &Shoot::SFX_Empty)
        .field("SFX_Reload", &Shoot::SFX_Reload)
        .operation("UpdateSecondWeapon", &Shoot::UpdateSecondWeapon);
}
WATTLE_COMPONENT(Shoot);

}  // namespace wattle

#pragma once
// Turns "Fire" and "Reload" into shots and reloads for the gun in hand: the pistol (8 shots, one
// per press, endless reloads) or the second gun (its magazine, spare clips, shot timer, automatic
// or single fire and spread, from GlobalVars). It sits on each gun model's "Muzzle" object, whose
// world position and forward are where a shot leaves from and where it goes.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class AudioPlayer;

class Shoot : public Component {
public:
    TemplateRef rocketPrefab;  // the bullet: carries Bullet and RigidBody
    ClipRef SFX_Shoot;
    ClipRef SFX_Empty;
    ClipRef SFX_Reload;

    // The second gun's step; run by the frame step only.
    void UpdateSecondWeapon();

    bool fireBlocked() const { return FireBlocked; }
    float fireTimer() const { return FireTimer; }
    float reloadTimer() const { return ReloadTimer; }

    static void describe(TypeBuilder<Shoot>& t);

protected:
    void onStart() override;
    void onFrame() override;

private:
    // Copies the bullet at the muzzle, records its start point (the muzzle plus `offset`) and
    // sends it along the muzzle's forward.
    void launch(Vec3 offset);
    void play(const ClipRef& clip);
    void tellArms(const char* message);

    AudioPlayer* TheAudio = nullptr;
    bool FireBlocked = false;
    float FireTimer = 0;    // seconds before a second-gun block may clear
    float ReloadTimer = 0;  // seconds left of the reload under way
};

}  // namespace wattle

#pragma once
// The grenade throw, on the player's "ThrowPoint" under the camera: a press of "Grenade" spends
// one, shows a grenade in the hand for a 0.5 s wind-up, then lets a live grenade go along the
// player's forward and restores the weapon pose 0.5 s later. Every timer holds while the player
// cannot move.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"
#include "game/weapons/ThrowTimers.h"

namespace wattle {

class GrenadeThrow : public Component {
public:
    TemplateRef GrenadePrefab;      // the live grenade: carries Grenade and RigidBody
    TemplateRef GrenadeHandPrefab;  // the model held during the wind-up
    ObjectRef PlayerAnimate;        // the arms: "ThrowGrenade", then "SetGunPose"

    bool fireBlocked() const { return FireBlocked; }
    bool grenadeThrown() const { return GrenadeThrown; }
    SceneObject* tempGrenade() const { return TempGrenade.get(); }

    static void describe(TypeBuilder<GrenadeThrow>& t);

protected:
    void onStart() override;
    void onFrame() override;

private:
    void tellArms(const char* message);

    bool FireBlocked = false;
    ObjectRef TempGrenade;  // the hand model, then the live grenade until the throw ends
    bool GrenadeThrown = false;
    ObjectRef player;  // tagged "Player": aims the throw
    ThrowTimers timers_;
};

}  // namespace wattle

#include "game/weapons/GrenadeThrow.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/ActionInput.h"
#include "engine/physics/RigidBody.h"
#include "game/state/GlobalVars.h"
#include "game/weapons/WeaponInHand.h"

namespace wattle {

namespace {
constexpr float kWindUp = 0.5f;      // seconds from the press to the release
constexpr float kRecovery = 0.5f;    // seconds from the release to the end of the throw
// A force held for one step changes speed by force times step over mass: with a 0.02 s step and a
// mass of 1 that is 25 units per second. Changing the physics step or the mass therefore changes
// the throw.
constexpr float kThrowForce = 1250;  // along the player's forward, for one physics step
constexpr Vec3 kHandTurn{0, 0, 90};
}  // namespace

void GrenadeThrow::onStart() {
    player = world().findWithTag("Player");
}

void GrenadeThrow::tellArms(const char* message) {
    if (SceneObject* arms = PlayerAnimate.get())
        world().sendMessage(*arms, message);
}

void GrenadeThrow::onFrame() {
    if (!GlobalVars::CanMove())
        return;
    if (GlobalVars::Grenades <= 0 && !GrenadeThrown)
        return;

    bool press = GlobalVars::player && GlobalVars::player->pressed("Grenade");
    if (press && !FireBlocked) {
        GlobalVars::Grenades -= 1;
        if (thrownWeaponInHand())
            if (SceneObject* thrown = GlobalVars::WeaponObject.get())
                thrown->setShown(false);  // put away while the grenade is in the hand
        FireBlocked = true;
        TempGrenade = {};
        if (SceneObject* hand = GrenadeHandPrefab.get()) {
            SceneObject& copy = world().copy(*hand, object().position() + hand->localPosition(),
                                             object().rotation());
            copy.setParent(&object(), true);
            copy.setLocalEuler(kHandTurn);
            TempGrenade = copy;
        }
        tellArms("ThrowGrenade");
        GrenadeThrown = true;
        timers_.start(kWindUp);
    } else if (press && FireBlocked && !TempGrenade.get()) {
        FireBlocked = false;
        return;
    }

    if (!TempGrenade.get() || !GrenadeThrown)
        return;
    switch (timers_.advance(deltaTime())) {
        case ThrowTimers::Step::Wait:
            return;
        case ThrowTimers::Step::End:
            TempGrenade = {};  // let go; the live grenade flies on by itself
            GrenadeThrown = false;
            FireBlocked = false;
            tellArms("SetGunPose");
            return;
        case ThrowTimers::Step::Release:
            break;
    }

    // Release: the frame the wind-up runs out.
    if (SceneObject* hand = TempGrenade.get())
        world().destroy(*hand);
    TempGrenade = {};
    SceneObject* aim = player.get();
    if (SceneObject* live = GrenadePrefab.get()) {
        SceneObject& copy = world().copy(*live, object().position() + live->localPosition(),
                                         aim ? aim->rotation() : object().rotation());
        TempGrenade = copy;
        if (RigidBody* rb = copy.get<RigidBody>())
            rb->addForce((aim ? aim->forward() : object().forward()) * kThrowForce,
                         ForceMode::Force);
    }
    timers_.released(kRecovery);
    if (thrownWeaponInHand())
        if (SceneObject* thrown = GlobalVars::WeaponObject.get())
            thrown->setShown(true);
}

void GrenadeThrow::describe(TypeBuilder<GrenadeThrow>& t) {
    t.field("GrenadePrefab", &GrenadeThrow::GrenadePrefab)
        .field("GrenadeHandPrefab", &GrenadeThrow::GrenadeHandPrefab)
        .field("PlayerAnimate", &GrenadeThrow::PlayerAnimate);
}
WATTLE_COMPONENT(GrenadeThrow);

}  // namespace wattle

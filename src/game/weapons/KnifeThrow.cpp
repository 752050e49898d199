#include "game/weapons/KnifeThrow.h"

#include "engine/audio/AudioPlayer.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/ActionInput.h"
#include "engine/physics/RigidBody.h"
#include "game/state/GlobalVars.h"
#include "game/weapons/WeaponInHand.h"

namespace wattle {

namespace {
constexpr float kWindUp = 0.75f;     // seconds from the press to the release
// Together with the wind-up this makes a full throw last 1 second.
constexpr float kRecovery = 0.25f;   // seconds from the release to the end of the throw
constexpr float kThrowForce = 1250;  // along the player's forward, for one physics step
}  // namespace

void KnifeThrow::onStart() {
    player = world().findWithTag("Player");
    TheAudio = object().get<AudioPlayer>();
}

void KnifeThrow::tellArms(const char* message) {
    if (SceneObject* arms = PlayerAnimate.get())
        world().sendMessage(*arms, message);
}

// Looks the weapon up at each call, so it acts on whatever GlobalVars holds at that moment and
// does nothing if that is empty.
void KnifeThrow::showKnifeInHand(bool shown) {
    if (SceneObject* knife = GlobalVars::WeaponObject.get())
        knife->setShown(shown);
}

void KnifeThrow::onFrame() {
    if (!GlobalVars::CanMove() || !thrownWeaponInHand() || (GlobalVars::Ammo2 <= 0 && !KnifeThrown))
        return;

    bool press = GlobalVars::player && GlobalVars::player->pressed("Fire");
    if (press && !FireBlocked) {
        GlobalVars::Ammo2 -= 1;
        FireBlocked = true;
        tellArms("ThrowKnife");
        KnifeThrown = true;
        timers_.start(kWindUp);
    } else if (press && FireBlocked) {
        FireBlocked = false;
        return;
    }

    if (!KnifeThrown)
        return;
    switch (timers_.advance(deltaTime())) {
        case ThrowTimers::Step::Wait:
            return;
        case ThrowTimers::Step::End:
            KnifeThrown = false;
            FireBlocked = false;
            showKnifeInHand(true);
            tellArms("SetGunPose");
            return;
        case ThrowTimers::Step::Release:
            break;
    }

    // Release: the frame the wind-up runs out.
    SceneObject* aim = player.get();
    if (SceneObject* prefab = KnifePrefab.get()) {
        SceneObject& knife = world().copy(*prefab, object().position() + prefab->localPosition(),
                                          aim ? aim->rotation() : object().rotation());
        if (RigidBody* rb = knife.get<RigidBody>())
            rb->addForce((aim ? aim->forward() : object().forward()) * kThrowForce,
                         ForceMode::Force);
    }
    showKnifeInHand(false);
    timers_.released(kRecovery);
    if (TheAudio)
        TheAudio->playOneShot(SFX_Shoot);
}

void KnifeThrow::describe(TypeBuilder<KnifeThrow>& t) {
    t.field("KnifePrefab", &KnifeThrow::KnifePrefab)
        .field("PlayerAnimate", &KnifeThrow::PlayerAnimate)
        .field("SFX_Shoot", &KnifeThrow::SFX_Shoot);
}
WATTLE_COMPONENT(KnifeThrow);

}  // namespace wattle

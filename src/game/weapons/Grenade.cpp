#include "game/weapons/Grenade.h"

#include "game/state/HitTally.h"

#include "engine/audio/AudioPlayer.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/state/GlobalVars.h"
#include "game/state/HurtFrom.h"

namespace wattle {

namespace {
constexpr float kInnerRadius = 5;  // units
constexpr int kInnerAmount = 50;
constexpr float kPlayerDamage = 25;  // health, per player collider in the inner ring
constexpr float kOuterRadius = 10;
constexpr int kOuterAmount = 25;
constexpr float kPushRadius = 50;
constexpr float kPushForce = 35000;
constexpr float kPushFalloff = 25;  // the push is 0 from here on
}  // namespace

void Grenade::onStart() {
    TheAudio = object().get<AudioPlayer>();
    Screenfader = world().findWithTag("Fader");
}

void Grenade::onFirstContact(const Collision& /*collision*/) {
    if (TheAudio)
        TheAudio->playOneShot(BounceSound);
}

// The fuse ends on the first frame that brings Timer to 0 or below, so it can run over by up to
// one frame.
void Grenade::onFrame() {
    Timer -= deltaTime();
    if (Timer > 0)
        return;
    Explode();
}

void Grenade::Explode() {
    if (exploded_)
        return;
    exploded_ = true;
    World& w = world();
    Vec3 at = object().position();
    ++HitTally::blasts;
    HitTally::lastBlast[0] = at.x;
    HitTally::lastBlast[1] = at.y;
    HitTally::lastBlast[2] = at.z;
    if (SceneObject* fx = ExplosionPrefab.get())
        w.copy(*fx, at, Quat::identity());

    PhysicsWorld& physics = PhysicsWorld::of(w);
    // Each collider found counts, so a turkey or player with two colliders in range hears twice.
    for (Collider* c : physics.overlapSphere(at, kInnerRadius)) {
        SceneObject& o = c->object();
        if (o.hasTag("Enemy"))
            w.sendMessage(o, "Grenade", kInnerAmount);
        if (o.hasTag("Player")) {
            GlobalVars::PlayerHealth -= kPlayerDamage;
            HurtFrom::record(at);
            if (SceneObject* fader = Screenfader.get())
                w.sendMessage(*fader, "FlashScreenRed");
        }
    }
    for (Collider* c : physics.overlapSphere(at, kOuterRadius)) {
        SceneObject& o = c->object();
        if (o.hasTag("Enemy"))
            w.sendMessage(o, "Grenade", kOuterAmount);
    }
    for (Collider* c : physics.overlapSphere(at, kPushRadius))
        if (RigidBody* rb = c->object().get<RigidBody>())
            rb->addExplosionForce(kPushForce, at, kPushFalloff, 0, ForceMode::Force);

    object().setShown(false);
    w.destroy(object());
}

void Grenade::describe(TypeBuilder<Grenade>& t) {
    t.field("ExplosionPrefab", &Grenade::ExplosionPrefab)
        .field("Explosion2Prefab", &Grenade::Explosion2Prefab)
        .field("Timer", &Grenade::Timer)
        .field("BounceSound", &Grenade::BounceSound)
        .operation("Explode", &Grenade::Explode);
}
WATTLE_COMPONENT(Grenade);

}  // namespace wattle

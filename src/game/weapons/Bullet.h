#pragma once
// The player's gun projectile. On each first contact it picks what it hit: the first turkey
// collider ("Enemy") gets "Damage" with that contact; otherwise the contact nearest the shot's
// start decides: the player and the weapon in hand are passed through, the ground gets a hit
// effect and the bullet flies on, anything else gets a hit effect and ends the bullet. Every
// bullet is gone 4 seconds after it was made.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsListener.h"

namespace wattle {

class Bullet : public Component, public PhysicsListener {
public:
    float speed = 2000;           // launch speed before the firing factor of 7
    Vec3 StartPos;                // where the shot started (muzzle plus spread), written by Shoot
    TemplateRef explosionPrefab;  // hit effect on surfaces other than the ground
    TemplateRef HitPrefab;        // kept for the scene files; nothing spawns it
    TemplateRef GroundHitPrefab;  // hit effect on the ground

    // Gone from play: hidden at once, destroyed at the end of the frame.
    bool spent() const { return spent_; }

    static void describe(TypeBuilder<Bullet>& t);

protected:
    void onStart() override;
    void onFirstContact(const Collision& collision) override;
    // A shot crosses several turkeys' width in one physics step, and the turkeys' bodies are
    // character controllers, which the physics engine's own sweep of a fast body passes by; so
    // before each step the bullet sweeps the way it will go and, when a turkey collider is the
    // first thing on it, starts touching that turkey there.
    void onPhysicsStep() override;

private:
    // Hidden at once so the physics steps left in this frame cannot hit anything more.
    void remove();

    bool spent_ = false;
};

// The rotation that turns the world's up axis onto `normal`.
Quat rotationFromUp(Vec3 normal);

}  // namespace wattle

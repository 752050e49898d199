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

private:
    // Hidden at once so the physics steps left in this frame cannot hit anything more.
    void remove();

    bool spent_ = false;
};

// The rotation that turns the world's up axis onto `normal`.
Quat rotationFromUp(Vec3 normal);

}  // namespace wattle

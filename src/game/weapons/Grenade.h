#pragma once
// A live grenade: it clicks at every bounce and goes off 4 seconds after it was made. The blast
// tells turkey colliders within 10 units ("Grenade" 25, and 50 more within 5), hurts the player
// within 5 units, and pushes every rigid body within 25.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsListener.h"

namespace wattle {

class AudioPlayer;

class Grenade : public Component, public PhysicsListener {
public:
    TemplateRef ExplosionPrefab;   // spawned where it goes off
    TemplateRef Explosion2Prefab;  // kept for the scene files; nothing spawns it
    float Timer = 4;               // seconds of fuse left
    ClipRef BounceSound;

    // Goes off now: effect, rings, push, and the grenade is destroyed.
    void Explode();

    static void describe(TypeBuilder<Grenade>& t);

protected:
    void onStart() override;
    void onFrame() override;
    void onFirstContact(const Collision& collision) override;

private:
    AudioPlayer* TheAudio = nullptr;
    ObjectRef Screenfader;
    bool exploded_ = false;
};

}  // namespace wattle

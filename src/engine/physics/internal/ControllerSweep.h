#pragma once
// A character controller's move as Bullet convex sweeps of its capsule (physics internals only):
// collide and slide in three passes (up by the step offset, across, down again).
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/CollisionFlags.h"
#include "engine/physics/CollisionLayers.h"

class btCollisionWorld;

namespace wattle {

class Collider;
class PhysicsBody;
class SceneObject;

struct SweepCapsule {
    float radius = 0.5f, height = 2, skin = 0.08f, stepOffset = 0.3f;  // world units
    float slopeLimit = 45;                                             // degrees from level
    SceneObject* entity = nullptr;                 // its own parts, never struck
    LayerMask mask = CollisionLayers::kAllLayers;  // the layers it may strike
};

// One collider touched during a move.
struct SweepTouch {
    Collider* collider = nullptr;
    Vec3 point;        // where it was touched
    Vec3 normal;       // the surface normal there, towards the capsule
    Vec3 direction;    // the direction the capsule was moving in
    float length = 0;  // how far that part of the move would have gone, units
};

struct SweepOutcome {
    Vec3 position;  // the capsule's centre at the end
    CollisionFlags flags = CollisionFlags::None;
    std::vector<SweepTouch> touches;
};

// Moves a capsule centred at `start` by `motion`; `grounded`: it stood on something after its
// last move, so it may step up ledges.
SweepOutcome sweepController(btCollisionWorld& world, const SweepCapsule& capsule, Vec3 start,
                             Vec3 motion, bool grounded);

// Puts the controller's Bullet object at `centre` at once, so other controllers moving this
// frame meet it there.
void placeController(btCollisionWorld& world, PhysicsBody& body, Vec3 centre);

}  // namespace wattle

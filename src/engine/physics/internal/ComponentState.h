#pragma once
// What the physics internals keep on each collider and rigid body (physics internals only).
#include <string>

#include "engine/core/Math.h"

namespace wattle {

class Simulation;
class PhysicsBody;

struct ColliderState {
    Simulation* sim = nullptr;    // set while registered
    PhysicsBody* body = nullptr;  // the Bullet object this collider is part of
    int child = 0;                // its child index in a compound body
    bool placedAsTrigger = false;
    std::string placedLayer;  // the layer name it was placed with, to notice a change
    int layer = 0;            // that layer's index
    // A walking capsule: a Bullet object of its own that stays upright, and its object is an
    // entity of its own (its parts never collide with one another).
    bool controller = false;
    Vec3 velocity;  // a controller's speed over its last move, units/s
};

struct RigidBodyState {
    Simulation* sim = nullptr;
    PhysicsBody* body = nullptr;
    // Kept while the body is out of the world: what it had, and pushes given before it got in
    // (a creation step pushing its own new body).
    Vec3 velocity;
    Vec3 angularVelocity;
    Vec3 pendingForce;
    Vec3 pendingTorque;
    bool massReported = false;
};

}  // namespace wattle

#pragma once
// What a first contact reports: the other side and the contact points, in the order Bullet's
// manifolds hold them.
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Contact.h"

namespace wattle {

class Collider;
class RigidBody;
class SceneObject;

struct Collision {
    // The other side's collider at the first contact point, and its rigid body (null for static
    // geometry). Valid during the call that passes the collision.
    Collider* collider = nullptr;
    RigidBody* rigidBody = nullptr;
    // The other side's velocity minus this side's, both as they were before the step, units/s.
    Vec3 relativeVelocity;
    // Every point of the touch: the point on the other side's surface, the normal pointing from
    // the other side towards this one, this side's and the other side's collider (on compound
    // bodies, the child that was touched) and the separation (negative when they overlap).
    std::vector<ContactPoint> contacts;

    SceneObject& object() const;  // the other collider's scene object
};

}  // namespace wattle

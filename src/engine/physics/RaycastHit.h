#pragma once
// The first thing a ray or a sphere cast struck.
#include "engine/core/Math.h"

namespace wattle {

class Collider;
class RigidBody;
class SceneObject;

struct RaycastHit {
    Vec3 point;          // where the surface was struck
    Vec3 normal;         // the surface normal there, towards the caster
    float distance = 0;  // how far the ray (or the sphere's centre) travelled, units
    Collider* collider = nullptr;

    RigidBody* rigidBody() const;  // the struck collider's body, or null for static geometry
    SceneObject& object() const;
};

}  // namespace wattle

/*
 * Finds the scene object behind a collision through its collider, which must not be null.
 */
#include "engine/physics/Collision.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace wattle {

SceneObject& Collision::object() const {
    return collider->object();
}

}  // namespace wattle

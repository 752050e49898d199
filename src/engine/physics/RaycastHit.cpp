/*
 * Answers from the struck collider: rigidBody() accepts a null one, object() does not.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace wattle {

RigidBody* RaycastHit::rigidBody() const {
    return collider ? collider->attachedRigidBody() : nullptr;
}

SceneObject& RaycastHit::object() const {
    return collider->object();
}

}  // namespace wattle

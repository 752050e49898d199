#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace wattle {

RigidBody* Collider::attachedRigidBody() const {
    return body_ ? body_->rigidBody : nullptr;
}

void Collider::onActivate() {
    PhysicsWorld::of(world()).addCollider(*this);
}

void Collider::onDeactivate() {
    // Still shown and enabled here only while the world itself is being torn down: nothing is
    // told then, as the other side may be half gone already.
    if (physics_)
        physics_->removeCollider(*this, object().shown() && enabled());
}

void Collider::onDestroy() {
    if (physics_)
        physics_->removeCollider(*this, true);
}

std::string Collider::objectPath() const {
    std::string path = object().name();
    for (const SceneObject* o = object().parent(); o; o = o->parent())
        path = o->name() + "/" + path;
    return path;
}

}  // namespace wattle

#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/ComponentState.h"
#include "engine/physics/internal/PhysicsBody.h"
#include "engine/physics/internal/Simulation.h"

namespace wattle {

Collider::Collider() : state_(std::make_unique<ColliderState>()) {}

Collider::~Collider() = default;

RigidBody* Collider::attachedRigidBody() const {
    return state_->body ? state_->body->rigidBody : nullptr;
}

bool Collider::inWorld() const {
    return state_->body != nullptr;
}

void Collider::onActivate() {
    PhysicsWorld::of(world()).simulation().addCollider(*this);
}

void Collider::onDeactivate() {
    // Still shown and enabled here only while the world itself is being torn down: nothing is
    // told then, as the other side may be half gone already.
    if (state_->sim)
        state_->sim->removeCollider(*this, object().shown() && enabled());
}

void Collider::onDestroy() {
    if (state_->sim)
        state_->sim->removeCollider(*this, true);
}

std::string Collider::checkLayer(Component& c) {
    const std::string& name = static_cast<Collider&>(c).layer;
    if (PhysicsWorld::of(c.world()).layers().find(name) >= 0)
        return "";
    return "unknown collision layer \"" + name + "\"";
}

}  // namespace wattle

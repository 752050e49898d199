#pragma once
// The pieces of Simulation its source files share (physics internals only).
#include <btBulletDynamicsCommon.h>

#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/ComponentState.h"
#include "engine/physics/internal/ContactTracker.h"
#include "engine/physics/internal/LayeredBroadphase.h"
#include "engine/physics/internal/PhysicsBody.h"
#include "engine/physics/internal/Simulation.h"

namespace wattle {

// The record behind a Bullet object (or a broadphase proxy's client object).
inline PhysicsBody* recordOf(const void* clientObject) {
    if (!clientObject)
        return nullptr;
    return static_cast<PhysicsBody*>(
        static_cast<const btCollisionObject*>(clientObject)->getUserPointer());
}

inline ColliderState& stateOf(const Collider& c) {
    return c.physicsState();
}
inline RigidBodyState& stateOf(const RigidBody& rb) {
    return rb.physicsState();
}

// Bullet's world, with a way to drop the speculative contacts of continuous collision once the
// step is done, so only real contacts are read back.
class StepWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void dropPredictiveContacts() { releasePredictiveContacts(); }
};

// Which pairs Bullet tests at all: never two parts of one entity, never two layers that ignore
// each other, never two things that cannot move, and for solid pairs only those where a dynamic
// body can be pushed.
class PairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Proxies carry their layers (group) and the layers they meet (mask).
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0)
            return false;
        PhysicsBody* a = recordOf(p0->m_clientObject);
        PhysicsBody* b = recordOf(p1->m_clientObject);
        if (!a || !b)
            return true;
        if (a->entity == b->entity || !a->meets(*b))
            return false;
        if (a->isTrigger() || b->isTrigger())
            return a->moves() || b->moves();
        return a->isDynamic() || b->isDynamic();
    }
};

// Where a single-shape object stands: the collider's centre, turned with its object; a character
// controller's capsule stays upright.
inline void singlePose(const Collider& c, Vec3& position, Quat& rotation) {
    position = c.object().transformPoint(c.shapeCenter());
    rotation = stateOf(c).controller ? Quat::identity() : c.object().rotation();
}

// A collider's pose relative to its body's object (position in world units, no scale).
inline PhysicsBody::Part relativePart(const SceneObject& bodyObject, const Collider& c) {
    Quat inv = bodyObject.rotation().inverse();
    PhysicsBody::Part p;
    p.position = inv * (c.object().transformPoint(c.shapeCenter()) - bodyObject.position());
    p.rotation = (inv * c.object().rotation()).normalized();
    p.scale = c.object().worldScale();
    p.key = c.shapeKey();
    return p;
}

// Bullet's default pools hold 4096 contact manifolds and algorithms (4 MB, every page written
// at start); a level has a few hundred pairs at most, and a full pool falls back to the heap.
inline btDefaultCollisionConstructionInfo collisionPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

struct Simulation::Bullet {
    btDefaultCollisionConfiguration config{collisionPools()};
    btCollisionDispatcher dispatcher{&config};
    LayeredBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    PairFilter filter;
    StepWorld world{&dispatcher, &broadphase, &solver, &config};
};

struct Simulation::PendingTrigger {
    bool enter = true;
    Collider* a = nullptr;
    Collider* b = nullptr;
    std::vector<ObjectRef> toA, toB;
    bool dead = false;
};

struct Simulation::PendingContact {
    std::vector<TouchPoint> points;
    RigidBody* bodyA = nullptr;
    RigidBody* bodyB = nullptr;
    Vec3 velocityA, velocityB;
    std::vector<ObjectRef> toA, toB;
};

}  // namespace wattle

#pragma once
// The physics world's workings behind PhysicsWorld (physics internals only): the Bullet world,
// one PhysicsBody record per Bullet object, registration of colliders and bodies, the step, the
// trigger and contact events, and the queries. Split by concern: Bodies.cpp (registration and
// records), RigidBuild.cpp (rigid-body shapes and settings), Stepping.cpp, Events.cpp, Queries.cpp.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/ObjectRef.h"
#include "engine/physics/CollisionLayers.h"
#include "engine/physics/RaycastHit.h"

class btCollisionWorld;

namespace wattle {

class Collider;
class RigidBody;
class PhysicsBody;
class ContactTracker;
class SceneObject;

class Simulation {
public:
    Simulation();
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    Vec3 gravity() const { return gravity_; }
    void setGravity(Vec3 g);
    CollisionLayers& layers() { return layers_; }
    const CollisionLayers& layers() const { return layers_; }

    // Registration from the components' activation hooks.
    void addCollider(Collider& c);
    void removeCollider(Collider& c, bool quiet);
    void addBody(RigidBody& rb);
    void removeBody(RigidBody& rb);

    // Places pending colliders and bodies and rebuilds changed bodies.
    void flush();
    // Gives Bullet the body's current rigid-body settings.
    void applySettings(PhysicsBody& b);

    // One fixed step: push, one Bullet step, pull, events.
    void step(float dt);

    // Queries (see PhysicsWorld.h). A cast with radius 0 is a ray.
    std::vector<Collider*> overlapSphere(Vec3 centre, float radius, bool triggers, LayerMask mask);
    std::optional<RaycastHit> cast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                   LayerMask mask);

    btCollisionWorld& collisionWorld();
    std::size_t objectCount() const;
    std::int64_t stepCount() const { return steps_; }

private:
    struct Bullet;
    struct PendingTrigger;
    struct PendingContact;

    // Bodies.cpp
    void placeCollider(Collider& c);
    void createRigidRecord(RigidBody& rb);
    PhysicsBody& createSingleRecord(Collider& c, RigidBody* rideWith);
    void rebuildSingle(PhysicsBody& b);
    void detach(Collider& c);
    void destroyRecord(PhysicsBody& b);
    void insert(PhysicsBody& b);
    void withdraw(PhysicsBody& b);
    void refilter();
    int resolveLayer(Collider& c);
    RigidBody* ownerOf(const Collider& c) const;
    SceneObject* entityOf(const Collider& c, RigidBody* owner) const;

    // RigidBuild.cpp
    void rebuildRigid(PhysicsBody& b);

    // Stepping.cpp
    void pushToBullet();
    void pullFromBullet();
    void gatherEvents();

    // Events.cpp
    void dispatch();
    // Calls the trigger hook on the active listeners of `to`; stops once *dead turns true.
    void deliverTrigger(bool enter, const std::vector<ObjectRef>& to, Collider& other,
                        const bool* dead);
    std::vector<ObjectRef> receivers(const Collider& c) const;
    void scrub(const Collider& c);
    void scrub(const RigidBody& rb);

    std::unique_ptr<Bullet> bt_;
    std::unique_ptr<ContactTracker> tracker_;
    std::vector<std::unique_ptr<PhysicsBody>> bodies_;  // in the order they were made
    std::vector<Collider*> pendingColliders_;
    std::vector<RigidBody*> pendingBodies_;
    std::vector<PendingTrigger> triggerEvents_;
    std::vector<PendingContact> contactEvents_;
    CollisionLayers layers_;
    std::uint64_t layersVersion_ = 0;
    Vec3 gravity_{0, -9.81f, 0};
    bool dirty_ = false;
    bool dispatching_ = false;
    std::uint64_t nextId_ = 1;
    std::int64_t steps_ = 0;
};

}  // namespace wattle

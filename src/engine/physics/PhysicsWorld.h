#pragma once
// The physics service: one Bullet world beside the scene. Each fixed step it pushes moved and
// kinematic objects into Bullet, takes exactly one Bullet step of the fixed step's length, writes
// the dynamic bodies back to their objects, and then calls the trigger enter and leave hooks and
// the first-contact hooks it gathered, on the active components of the objects involved. A time
// scale of 0 means no fixed steps, so physics stands still.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/WorldService.h"
#include "engine/physics/RaycastHit.h"

class btCollisionObject;
class btCollisionWorld;

namespace wattle {

class World;
class Collider;
class RigidBody;
class CharacterController;
class PhysicsBody;
class ContactTracker;
struct Collision;

class PhysicsWorld : public WorldService {
public:
    static PhysicsWorld& of(World& world);

    explicit PhysicsWorld(World& world);  // the world it serves; made by of()
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 gravity() const { return gravity_; }
    void setGravity(Vec3 g);

    void fixedStep(float dt) override;

    // --- Queries ---
    // They see colliders added or removed since the last step at once, and everything else where
    // the last step left it: an object moved by game code since then counts from the next step.
    enum class Triggers { Include, Ignore };
    // Every collider overlapping the sphere, in the creation order of their objects (then the
    // order of the components on each object).
    std::vector<Collider*> overlapSphere(Vec3 centre, float radius,
                                         Triggers triggers = Triggers::Include);
    // The first collider along the ray, trigger volumes ignored. A collider the ray starts inside
    // is not struck.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kFar);
    // The first collider a sphere moved along the ray touches, trigger volumes ignored; colliders
    // the sphere overlaps where it starts are not struck.
    std::optional<RaycastHit> sphereCast(Vec3 origin, float radius, Vec3 direction,
                                         float maxDistance = kFar);

    static constexpr float kFar = 100000.0f;  // units; "no limit" for the casts

    // Bullet objects in the world (for tests and diagnostics).
    std::size_t objectCount() const;
    std::int64_t stepCount() const { return steps_; }

private:
    friend class Collider;
    friend class RigidBody;
    friend class CharacterController;
    struct Bullet;
    struct PendingTrigger;
    struct PendingContact;

    // Registration from the components' activation hooks.
    void addCollider(Collider& c);
    void removeCollider(Collider& c, bool quiet);
    void addBody(RigidBody& rb);
    void removeBody(RigidBody& rb);

    // Places pending colliders and bodies and rebuilds changed bodies.
    void flush();
    void placeCollider(Collider& c);
    void createRigidRecord(RigidBody& rb);
    PhysicsBody& createSingleRecord(Collider& c, RigidBody* rideWith);
    void detach(Collider& c);
    void destroyRecord(PhysicsBody& b);
    void rebuildRigid(PhysicsBody& b);
    void rebuildSingle(PhysicsBody& b);
    void applySettings(PhysicsBody& b);
    void insert(PhysicsBody& b);
    void withdraw(PhysicsBody& b);
    RigidBody* ownerOf(const Collider& c) const;
    SceneObject* entityOf(const Collider& c, RigidBody* owner) const;

    // The step's halves.
    void pushToBullet();
    void pullFromBullet();
    void dispatch();
    std::vector<ObjectRef> receivers(const Collider& c) const;
    // Calls the trigger hook on the active components of `to`; stops once *dead turns true.
    void deliverTrigger(bool enter, const std::vector<ObjectRef>& to, Collider& other,
                        const bool* dead);
    void scrub(const Collider& c);
    void scrub(const RigidBody& rb);

    static PhysicsBody* bodyOf(const btCollisionObject* o);
    btCollisionWorld& collisionWorld();

    std::unique_ptr<Bullet> bt_;
    std::unique_ptr<ContactTracker> tracker_;
    std::vector<std::unique_ptr<PhysicsBody>> bodies_;  // in the order they were made
    std::vector<Collider*> pendingColliders_;
    std::vector<RigidBody*> pendingBodies_;
    std::vector<PendingTrigger> triggerEvents_;
    std::vector<PendingContact> contactEvents_;
    Vec3 gravity_{0, -9.81f, 0};
    bool dirty_ = false;
    bool dispatching_ = false;
    std::uint64_t nextId_ = 1;
    std::int64_t steps_ = 0;
};

}  // namespace wattle

#pragma once
// The physics service: one Bullet world beside the scene. Each fixed step it pushes moved and
// kinematic objects into Bullet, takes exactly one Bullet step of the fixed step's length, writes
// the dynamic bodies back to their objects, and then calls the trigger enter and leave hooks and
// the first-contact hooks it gathered (PhysicsListener), on the active components of the objects
// involved. A time scale of 0 means no fixed steps, so physics stands still. Colliders sit on
// named layers (CollisionLayers.h); every query takes a mask of the layers it sees.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/WorldService.h"
#include "engine/physics/CollisionLayers.h"
#include "engine/physics/RaycastHit.h"

namespace wattle {

class World;
class Collider;
class Simulation;

class PhysicsWorld : public WorldService {
public:
    static PhysicsWorld& of(World& world);

    explicit PhysicsWorld(World& world);  // the world it serves; made by of()
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 gravity() const;
    void setGravity(Vec3 g);

    // The layer names and which pairs of layers ignore each other.
    CollisionLayers& layers();

    void fixedStep(float dt) override;

    // --- Queries ---
    // They see colliders added or removed since the last step at once, and everything else where
    // the last step left it: an object moved by game code since then counts from the next step.
    // Each sees only colliders on the layers of `mask` (every layer by default).
    enum class Triggers { Include, Ignore };
    static constexpr LayerMask kAllLayers = CollisionLayers::kAllLayers;
    // Every collider overlapping the sphere, in the creation order of their objects (then the
    // order of the components on each object).
    std::vector<Collider*> overlapSphere(Vec3 centre, float radius,
                                         Triggers triggers = Triggers::Include,
                                         LayerMask mask = kAllLayers);
    // The first collider along the ray, trigger volumes ignored. A collider the ray starts inside
    // is not struck.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kFar,
                                      LayerMask mask = kAllLayers);
    // The first collider a sphere moved along the ray touches, trigger volumes ignored; colliders
    // the sphere overlaps where it starts are not struck.
    std::optional<RaycastHit> sphereCast(Vec3 origin, float radius, Vec3 direction,
                                         float maxDistance = kFar, LayerMask mask = kAllLayers);

    static constexpr float kFar = 100000.0f;  // units; "no limit" for the casts

    // Bullet objects in the world (for tests and diagnostics).
    std::size_t objectCount() const;
    std::int64_t stepCount() const;

    // The workings behind this face, for the physics components (opaque elsewhere).
    Simulation& simulation() { return *sim_; }

private:
    std::unique_ptr<Simulation> sim_;
};

}  // namespace wattle

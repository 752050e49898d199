/*
 * Gives a world its physics service and passes the service's calls on to the Simulation it owns.
 * of() finds the service or creates it, so callers such as an activating collider need no setup
 * first. Rays and sphere casts share one simulation call and differ only in the radius they pass.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/ServiceRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/internal/Simulation.h"

namespace wattle {

PhysicsWorld& PhysicsWorld::of(World& world) {
    if (auto* s = world.service<PhysicsWorld>())
        return *s;
    return world.addService(std::make_unique<PhysicsWorld>(world));
}

PhysicsWorld::PhysicsWorld(World&) : sim_(std::make_unique<Simulation>()) {}

// Defined here because the header only forward-declares Simulation, and unique_ptr needs the full
// type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const {
    return sim_->gravity();
}

void PhysicsWorld::setGravity(Vec3 g) {
    sim_->setGravity(g);
}

CollisionLayers& PhysicsWorld::layers() {
    return sim_->layers();
}

void PhysicsWorld::fixedStep(float dt) {
    sim_->step(dt);
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 centre, float radius, Triggers triggers,
                                                   LayerMask mask) {
    return sim_->overlapSphere(centre, radius, triggers == Triggers::Include, mask);
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                LayerMask mask) {
    // Radius 0 marks this cast as a ray.
    return sim_->cast(origin, 0, direction, maxDistance, mask);
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction,
                                                   float maxDistance, LayerMask mask) {
    // The floor keeps a zero or negative radius from reaching cast() as the 0 that raycast()
    // passes.
    return sim_->cast(origin, std::max(radius, 1e-4f), direction, maxDistance, mask);
}

std::size_t PhysicsWorld::objectCount() const {
    return sim_->objectCount();
}

std::int64_t PhysicsWorld::stepCount() const {
    return sim_->stepCount();
}

namespace {
// The returned reference is dropped; the call matters because of() creates the service when the
// world has none.
const bool installed = registerServiceInstaller(
    20, "physics", [](World& w, const ServiceContext&) { PhysicsWorld::of(w); });
}  // namespace

}  // namespace wattle

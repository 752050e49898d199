// Overlap, ray and sphere-cast queries.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/QueryFilter.h"

namespace wattle {

namespace {

// Finds the collider's slot by comparing addresses, one component at a time. A collider missing
// from the list gives 0, the same answer as the first slot.
int componentIndex(const Collider& c) {
    const auto& list = c.object().components();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &c)
            return static_cast<int>(i);
    return 0;
}

// A collider and its place in the scene, for a stable order.
bool sceneOrder(const Collider* x, const Collider* y) {
    // Objects are ordered by creation index first; only a tie, as between two colliders on one
    // object, goes on to the component slots. With both on object 7, slot 1 comes before slot 3.
    auto ix = x->object().creationIndex(), iy = y->object().creationIndex();
    if (ix != iy)
        return ix < iy;
    return componentIndex(*x) < componentIndex(*y);
}

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    QueryFilter filter;
    std::vector<Collider*> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.admits(proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // Bullet's distance is positive across a gap and negative in penetration, so near misses
        // are dropped while an exact touch at 0 still counts.
        if (cp.getDistance() > 0)
            return 0;
        // The probe can arrive on either side of the pair, and each index belongs to its own side.
        // Mixing them up would look up the wrong child of a compound.
        bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObject* other =
            probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = filter.struck(other, probeFirst ? i1 : i0);
        // One collider can give several contact points, so it is added only the first time.
        if (c && std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
        return 0;
    }
};

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    QueryFilter filter;
    Collider* collider = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.admits(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        Collider* c = filter.struck(r.m_collisionObject, r.m_localShapeInfo);
        // Returning the fraction unchanged leaves the ray unshortened. If a rejected collider is
        // hit at 0.3 while the closest is still 1, an accepted one at 0.6 can still be found
        // behind it.
        if (!c)
            return m_closestHitFraction;
        collider = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
};

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    using ClosestConvexResultCallback::ClosestConvexResultCallback;
    QueryFilter filter;
    Collider* collider = nullptr;
    // Must be set before the sweep starts and outlive it, as addSingleResult reads it without a
    // null check.
    const std::vector<Collider*>* ignore = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.admits(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        Collider* c = filter.struck(r.m_hitCollisionObject, r.m_localShapeInfo);
        if (!c || std::find(ignore->begin(), ignore->end(), c) != ignore->end())
            return m_closestHitFraction;
        // The base class stores whatever hit it is given as the closest, so later or equal ones
        // stop here. After a hit at 0.4, one at 0.4 or 0.7 leaves both the collider and the
        // fraction as they were.
        if (r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        collider = c;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
};

// The hit a closest-result callback found, over a cast of `length` units.
template <class Callback>
std::optional<RaycastHit> hitOf(const Callback& cb, float length) {
    if (!cb.hasHit() || !cb.collider)
        return std::nullopt;
    RaycastHit hit;
    hit.point = fromBt(cb.m_hitPointWorld);
    hit.normal = fromBt(cb.m_hitNormalWorld).normalized();
    // The fraction is of the whole cast: 0.25 over 40 units gives 10. For a sphere this is how far
    // its centre travelled, not the distance to the contact point.
    hit.distance = cb.m_closestHitFraction * length;
    hit.collider = cb.collider;
    return hit;
}

}  // namespace

std::vector<Collider*> Simulation::overlapSphere(Vec3 centre, float radius, bool triggers,
                                                 LayerMask mask) {
    // Pending colliders and changed bodies are placed first, so the query sees what was added
    // since the last step.
    flush();
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(toBt(centre, Quat::identity()));
    OverlapCallback cb;
    cb.probe = &probe;
    cb.filter.mask = mask;
    cb.filter.triggers = triggers;
    bt_->world.contactTest(&probe, cb);
    // Bullet reports contacts in an order of its own; sorting makes the result follow the scene
    // instead.
    std::sort(cb.found.begin(), cb.found.end(), sceneOrder);
    return cb.found;
}

std::optional<RaycastHit> Simulation::cast(Vec3 origin, float radius, Vec3 direction,
                                           float maxDistance, LayerMask mask) {
    flush();
    Vec3 dir = direction.normalized();
    maxDistance = std::clamp(maxDistance, 0.0f, PhysicsWorld::kFar);
    // A unit vector has squared length 1, so a value under 0.5 means there is no usable direction.
    // Negative distances were clamped to 0 above and also end here as no hit.
    if (dir.lengthSquared() < 0.5f || maxDistance <= 0)
        return std::nullopt;
    Vec3 end = origin + dir * maxDistance;
    if (radius <= 0) {
        RayCallback cb(toBt(origin), toBt(end));
        cb.filter.mask = mask;
        // Mesh colliders are struck from outside only, as solid level geometry should be.
        cb.m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
        bt_->world.rayTest(toBt(origin), toBt(end), cb);
        return hitOf(cb, maxDistance);
    }
    // The same minimum as in overlapSphere, so the overlap test and the sweep use spheres of equal
    // size.
    radius = std::max(radius, 1e-4f);
    // Whatever the sphere already overlaps where it starts is not struck.
    std::vector<Collider*> ignore = overlapSphere(origin, radius, false, mask);
    btSphereShape sphere(radius);
    SweepCallback cb(toBt(origin), toBt(end));
    cb.filter.mask = mask;
    cb.ignore = &ignore;
    bt_->world.convexSweepTest(&sphere, toBt(origin, Quat::identity()), toBt(end, Quat::identity()),
                               cb);
    return hitOf(cb, maxDistance);
}

}  // namespace wattle

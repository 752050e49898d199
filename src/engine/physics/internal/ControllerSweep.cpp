#include "engine/physics/internal/ControllerSweep.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/QueryFilter.h"

namespace wattle {

namespace {

// One move of one controller: collide and slide in three passes (up by the step offset, across,
// down again), built on Bullet convex sweeps of the capsule.
class Mover {
public:
    Mover(btCollisionWorld& world, const SweepCapsule& c)
        : world_(world),
          radius_(c.radius),
          height_(c.height),
          skin_(c.skin),
          stepOffset_(c.stepOffset),
          cosLimit_(std::cos(std::clamp(c.slopeLimit, 0.0f, 90.0f) * kDegToRad)) {
        capsule_ = std::make_unique<btCapsuleShape>(radius_, height_ - 2 * radius_);
        solid_.mask = c.mask;
        solid_.skipEntity = c.entity;
        // Dynamic bodies get out of its way themselves: it is never pushed out of one.
        fixed_ = solid_;
        fixed_.skipDynamic = true;
    }

    struct Outcome {
        Vec3 position;
        CollisionFlags flags = CollisionFlags::None;
        std::vector<SweepTouch> touches;
        bool badStep = false;     // stepping up led onto something too steep or too high
        float landedAt = -1e30f;  // height of the touch it came to stand on
    };

    // Pushes the capsule out of what it starts inside (static geometry, kinematic bodies and
    // other controllers; dynamic bodies get out of its way themselves).
    Vec3 depenetrate(Vec3 pos) {
        for (int round = 0; round < 4; ++round) {
            btCollisionObject probe;
            probe.setCollisionShape(capsule_.get());
            probe.setWorldTransform(toBt(pos, Quat::identity()));
            Overlap cb;
            cb.probe = &probe;
            cb.filter = &fixed_;
            world_.contactTest(&probe, cb);
            if (cb.deepest > -1e-4f)
                break;
            pos += cb.push * (-cb.deepest);
        }
        return pos;
    }

    Outcome run(Vec3 start, Vec3 across, float vertical, float step) {
        feetAtStart_ = start.y - height_ * 0.5f;
        Outcome o;
        o.position = start;
        float up = step + std::max(vertical, 0.0f);
        float climbed = 0;
        if (up > 1e-6f) {
            Vec3 before = o.position;
            // Touches of the step itself are not reported: only the caller's own rise is.
            rise(o, up, vertical > 0);
            climbed = o.position.y - before.y;
        }
        float stepUsed = std::min(step, climbed);
        if (across.lengthSquared() > 1e-12f)
            slide(o, across, Pass::Across);
        float down = stepUsed + std::max(-vertical, 0.0f);
        if (down > 1e-6f)
            slide(o, {0, -down, 0}, Pass::Down);
        // What the step led onto must be no higher than a step above where the move began.
        if (stepUsed > 0 && o.landedAt > feetAtStart_ + step + 1e-3f)
            o.badStep = true;
        if (stepUsed <= 0)
            o.badStep = false;
        return o;
    }

private:
    enum class Pass { Across, Down };

    struct Hit {
        bool hit = false;
        float fraction = 1;
        Vec3 normal, point;
        const btCollisionObject* object = nullptr;
        Collider* collider = nullptr;
    };

    struct Sweep : btCollisionWorld::ConvexResultCallback {
        const QueryFilter* filter = nullptr;
        btVector3 dir;
        Hit best;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return filter->admits(proxy);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                                 bool normalInWorld) override {
            btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                        : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                              r.m_hitNormalLocal;
            // Sliding along a surface, or leaving it, is not a hit.
            if (n.dot(dir) > -1e-4f)
                return m_closestHitFraction;
            if (r.m_hitFraction >= m_closestHitFraction)
                return m_closestHitFraction;
            Collider* c = filter->struck(r.m_hitCollisionObject, r.m_localShapeInfo);
            if (!c)
                return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            best.hit = true;
            best.collider = c;
            best.fraction = r.m_hitFraction;
            best.normal = fromBt(n).normalized();
            best.point = fromBt(r.m_hitPointLocal);
            best.object = r.m_hitCollisionObject;
            return m_closestHitFraction;
        }
    };

    struct Overlap : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe = nullptr;
        const QueryFilter* filter = nullptr;
        float deepest = 0;
        Vec3 push;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return filter->admits(proxy);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                                 int i0, const btCollisionObjectWrapper* w1, int, int i1) override {
            float d = cp.getDistance();
            if (d >= deepest)
                return 0;
            bool probeFirst = w0->getCollisionObject() == probe;
            if (!filter->struck(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject(),
                                probeFirst ? i1 : i0))
                return 0;
            deepest = d;
            Vec3 n = fromBt(cp.m_normalWorldOnB);  // from B towards A
            push = w0->getCollisionObject() == probe ? n : -n;
            return 0;
        }
    };

    Hit sweep(Vec3 from, Vec3 to) {
        Sweep cb;
        cb.filter = &solid_;
        cb.dir = toBt(to - from);
        world_.convexSweepTest(capsule_.get(), toBt(from, Quat::identity()),
                               toBt(to, Quat::identity()), cb);
        return cb.best;
    }

    // Below, above or at the sides, by where the touch lies on the capsule: under the lower
    // cap's centre, over the upper cap's centre, or between.
    CollisionFlags where(Vec3 point, Vec3 centre) const {
        float half = height_ * 0.5f - radius_;
        if (point.y < centre.y - half - 1e-4f)
            return CollisionFlags::Below;
        if (point.y > centre.y + half + 1e-4f)
            return CollisionFlags::Above;
        return CollisionFlags::Sides;
    }

    bool walkable(Vec3 n) const { return n.y >= cosLimit_ - 1e-4f; }

    // The face under a touch: the capsule's round bottom meets a ledge's edge at a slant, while
    // the ledge's top may be flat. A short ray just beyond the touch reads the face itself.
    Vec3 faceBelow(const Hit& h, Vec3 centre) const {
        Vec3 away{h.point.x - centre.x, 0, h.point.z - centre.z};
        away = away.normalized();
        float reach = std::max(radius_ * 0.2f, 0.01f);
        Vec3 from = h.point + away * (reach * 0.1f) + Vec3{0, reach, 0};
        Vec3 to = from - Vec3{0, 2 * reach, 0};
        btCollisionWorld::ClosestRayResultCallback ray(toBt(from), toBt(to));
        btTransform fromT = toBt(from, Quat::identity()), toT = toBt(to, Quat::identity());
        btCollisionWorld::rayTestSingle(fromT, toT, const_cast<btCollisionObject*>(h.object),
                                        h.object->getCollisionShape(),
                                        h.object->getWorldTransform(), ray);
        return ray.hasHit() ? fromBt(ray.m_hitNormalWorld).normalized() : h.normal;
    }

    void record(Outcome& o, const Hit& h, Vec3 dir, float length, Vec3 centre, bool report) {
        if (!report)
            return;
        o.flags |= where(h.point, centre);
        o.touches.push_back({h.collider, h.point, h.normal, dir, length});
    }

    // Moves until the first touch, keeping the skin's gap; returns what was touched. The sweep
    // looks a skin further than the motion, so a move never ends closer than that to a surface.
    Hit advance(Outcome& o, Vec3 motion, float& travelled) {
        float length = motion.length();
        Vec3 dir = motion / length;
        float probe = length + skin_;
        Hit h = sweep(o.position, o.position + dir * probe);
        float allowed = length;
        if (h.hit) {
            // Back off along the motion far enough to leave the skin's gap along the normal.
            float facing = std::max(-dot(dir, h.normal), 0.2f);
            allowed = h.fraction * probe - skin_ / facing;
            h.fraction = std::min(1.0f, h.fraction * probe / length);
        }
        if (allowed >= length) {
            o.position += motion;
            travelled = length;
            h.hit = false;
            return h;
        }
        travelled = std::max(0.0f, allowed);
        o.position += dir * travelled;
        return h;
    }

    void rise(Outcome& o, float up, bool report) {
        float travelled;
        Vec3 motion{0, up, 0};
        Vec3 start = o.position;
        Hit h = advance(o, motion, travelled);
        if (h.hit)
            record(o, h, Vec3::up(), up, start + Vec3{0, h.fraction * up, 0}, report);
    }

    void slide(Outcome& o, Vec3 motion, Pass pass) {
        Vec3 remaining = motion;
        for (int round = 0; round < 4; ++round) {
            float length = remaining.length();
            if (length < 1e-6f)
                return;
            Vec3 dir = remaining / length;
            Vec3 start = o.position;
            float travelled;
            Hit h = advance(o, remaining, travelled);
            if (!h.hit)
                return;
            Vec3 centre = start + dir * (h.fraction * length);
            record(o, h, dir, length, centre, true);
            Vec3 left = remaining - dir * travelled;
            Vec3 n = h.normal;
            if (pass == Pass::Down) {
                if (where(h.point, centre) == CollisionFlags::Below) {
                    if (walkable(n) || walkable(faceBelow(h, centre))) {
                        o.landedAt = h.point.y;
                        return;  // standing
                    }
                    o.badStep = true;
                }
                remaining = left - n * dot(left, n);  // slides down what is too steep to stand on
                continue;
            }
            // Up (or down) a slope it can walk. The round bottom also meets a ledge's edge at a
            // walkable slant: that edge is climbed only if it is no higher than a step.
            if (walkable(n) && h.point.y - feetAtStart_ <= stepOffset_ + 1e-3f) {
                remaining = left - n * dot(left, n);
                continue;
            }
            // Too steep, or a wall: slide along it level, never climbing it.
            Vec3 flat{n.x, 0, n.z};
            if (flat.lengthSquared() > 1e-8f) {
                flat = flat.normalized();
                remaining = left - flat * dot(left, flat);
                remaining.y = 0;
            } else {
                remaining = left - n * dot(left, n);
            }
        }
    }

    btCollisionWorld& world_;
    QueryFilter solid_, fixed_;  // what the sweeps strike; what it is pushed out of
    std::unique_ptr<btCapsuleShape> capsule_;
    float radius_, height_, skin_, stepOffset_, cosLimit_;
    float feetAtStart_ = 0;  // the capsule's lowest point before this move
};

}  // namespace

SweepOutcome sweepController(btCollisionWorld& world, const SweepCapsule& capsule, Vec3 start,
                             Vec3 motion, bool grounded) {
    Mover mover(world, capsule);
    Vec3 from = mover.depenetrate(start);
    Vec3 across{motion.x, 0, motion.z};
    bool canStep = grounded && capsule.stepOffset > 0 && across.lengthSquared() > 1e-12f;
    Mover::Outcome o = mover.run(from, across, motion.y, canStep ? capsule.stepOffset : 0);
    if (o.badStep)
        o = mover.run(from, across, motion.y, 0);  // not a step after all: walk it again level
    return {o.position, o.flags, std::move(o.touches)};
}

void placeController(btCollisionWorld& world, PhysicsBody& body, Vec3 centre) {
    btTransform t = toBt(centre, Quat::identity());
    body.co->setWorldTransform(t);
    body.co->setInterpolationWorldTransform(t);
    world.updateSingleAabb(body.co.get());
    if (!body.parts.empty())
        body.parts[0].position = centre;
}

}  // namespace wattle

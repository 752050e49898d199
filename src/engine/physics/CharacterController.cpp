#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeKey.h"

namespace wattle {

SceneObject& ControllerColliderHit::object() const {
    return collider->object();
}

void CharacterController::describe(TypeBuilder<CharacterController>& t) {
    t.field("center", &CharacterController::center)
        .field("radius", &CharacterController::radius)
        .field("height", &CharacterController::height)
        .field("stepOffset", &CharacterController::stepOffset)
        .field("slopeLimit", &CharacterController::slopeLimit)
        .field("skinWidth", &CharacterController::skinWidth);
}
WATTLE_COMPONENT(CharacterController);

void CharacterController::worldSize(float& r, float& h, float& step, float& skin) const {
    Vec3 s = object().worldScale();
    float across = std::max(std::fabs(s.x), std::fabs(s.z));
    float up = std::fabs(s.y);
    r = std::max(std::fabs(radius) * across, 1e-3f);
    h = std::max(std::fabs(height) * up, 2 * r);
    step = std::max(stepOffset, 0.0f) * up;
    skin = std::max(skinWidth, 0.0f) * across;
}

Vec3 CharacterController::worldCenter() const {
    return object().transformPoint(center);
}

bool CharacterController::buildShape(Vec3, bool, ShapeBuild& out) const {
    float r, h, step, skin;
    worldSize(r, h, step, skin);
    out.shape = std::make_unique<btCapsuleShape>(r, h - 2 * r);
    out.volume = kPi * r * r * (h - 2 * r) + 4.0f / 3.0f * kPi * r * r * r;
    return true;
}

std::size_t CharacterController::shapeKey() const {
    return shapeKeyOf({radius, height});
}

void CharacterController::appendWorldTriangles(std::vector<float>& xyz,
                                               std::vector<int>& indices) const {
    float r, h, step, skin;
    worldSize(r, h, step, skin);
    Vec3 c = worldCenter();
    appendMesh(
        primitives::capsule(r, h, 16, 8), [&](Vec3 p) { return c + p; }, false, xyz, indices);
}

namespace {

PhysicsBody* recordOf(const void* clientObject) {
    return clientObject ? static_cast<PhysicsBody*>(
                              static_cast<const btCollisionObject*>(clientObject)->getUserPointer())
                        : nullptr;
}

// One move of one controller: collide and slide in three passes (up by the step offset, across,
// down again), built on Bullet convex sweeps of the capsule.
class Mover {
public:
    Mover(btCollisionWorld& world, CharacterController& cc, SceneObject* entity)
        : world_(world), cc_(cc), entity_(entity) {
        float step;
        cc.worldSize(radius_, height_, step, skin_);
        stepOffset_ = step;
        capsule_ = std::make_unique<btCapsuleShape>(radius_, height_ - 2 * radius_);
        cosLimit_ = std::cos(std::clamp(cc.slopeLimit, 0.0f, 90.0f) * kDegToRad);
    }

    struct Outcome {
        Vec3 position;
        CollisionFlags flags = CollisionFlags::None;
        std::vector<ControllerColliderHit> hits;
        bool badStep = false;     // stepping up led onto something too steep or too high
        float landedAt = -1e30f;  // height of the touch it came to stand on
    };

    float stepOffset() const { return stepOffset_; }

    // Pushes the capsule out of what it starts inside (static geometry, kinematic bodies and
    // other controllers; dynamic bodies get out of its way themselves).
    Vec3 depenetrate(Vec3 pos) {
        for (int round = 0; round < 4; ++round) {
            btCollisionObject probe;
            probe.setCollisionShape(capsule_.get());
            probe.setWorldTransform(toBt(pos, Quat::identity()));
            Overlap cb;
            cb.probe = &probe;
            cb.entity = entity_;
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
        int index = -1;
    };

    struct Sweep : btCollisionWorld::ConvexResultCallback {
        SceneObject* entity = nullptr;
        btVector3 dir;
        Hit best;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            PhysicsBody* b = recordOf(proxy->m_clientObject);
            return b && !b->isTrigger() && b->entity != entity;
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
            m_closestHitFraction = r.m_hitFraction;
            best.hit = true;
            best.fraction = r.m_hitFraction;
            best.normal = fromBt(n).normalized();
            best.point = fromBt(r.m_hitPointLocal);
            best.object = r.m_hitCollisionObject;
            best.index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            return m_closestHitFraction;
        }
    };

    struct Overlap : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe = nullptr;
        SceneObject* entity = nullptr;
        float deepest = 0;
        Vec3 push;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            PhysicsBody* b = recordOf(proxy->m_clientObject);
            return b && !b->isTrigger() && !b->isDynamic() && b->entity != entity;
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            float d = cp.getDistance();
            if (d >= deepest)
                return 0;
            deepest = d;
            Vec3 n = fromBt(cp.m_normalWorldOnB);  // from B towards A
            push = w0->getCollisionObject() == probe ? n : -n;
            return 0;
        }
    };

    Hit sweep(Vec3 from, Vec3 to) {
        Sweep cb;
        cb.entity = entity_;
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
        PhysicsBody* b = recordOf(h.object);
        Collider* c = b ? b->colliderAt(h.index) : nullptr;
        if (!c)
            return;
        ControllerColliderHit hit;
        hit.controller = &cc_;
        hit.collider = c;
        hit.rigidBody = c->attachedRigidBody();
        hit.point = h.point;
        hit.normal = h.normal;
        hit.moveDirection = dir;
        hit.moveLength = length;
        o.hits.push_back(hit);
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
    CharacterController& cc_;
    SceneObject* entity_;
    std::unique_ptr<btCapsuleShape> capsule_;
    float radius_ = 0.5f, height_ = 2, skin_ = 0.08f, stepOffset_ = 0.3f, cosLimit_ = 0.7f;
    float feetAtStart_ = 0;  // the capsule's lowest point before this move
};

}  // namespace

CollisionFlags CharacterController::move(Vec3 motion) {
    SceneObject& obj = object();
    float dt = world().clock().delta();
    if (physics_)
        physics_->flush();
    if (!physics_ || !body_ || !body_->co) {
        // Out of the world: collides with nothing.
        obj.translate(motion);
        flags_ = CollisionFlags::None;
        velocity_ = dt > 0 ? motion / dt : Vec3{};
        return flags_;
    }

    btCollisionWorld& world = physics_->collisionWorld();
    Mover mover(world, *this, body_->entity);
    Vec3 start = worldCenter();
    Vec3 from = mover.depenetrate(start);
    Vec3 across{motion.x, 0, motion.z};
    bool canStep = isGrounded() && mover.stepOffset() > 0 && across.lengthSquared() > 1e-12f;
    Mover::Outcome o = mover.run(from, across, motion.y, canStep ? mover.stepOffset() : 0);
    if (o.badStep)
        o = mover.run(from, across, motion.y, 0);  // not a step after all: walk it again level

    Vec3 moved = o.position - start;
    obj.translate(moved);
    flags_ = o.flags;
    velocity_ = dt > 0 ? moved / dt : Vec3{};

    // The capsule follows at once, so other controllers moving this frame meet it here.
    Vec3 centre = worldCenter();
    btTransform t = toBt(centre, Quat::identity());
    body_->co->setWorldTransform(t);
    body_->co->setInterpolationWorldTransform(t);
    world.updateSingleAabb(body_->co.get());
    if (!body_->parts.empty())
        body_->parts[0].position = centre;

    if (onControllerColliderHit) {
        auto callback = onControllerColliderHit;  // the callback may replace itself
        for (const ControllerColliderHit& hit : o.hits) callback(hit);
    }
    return flags_;
}

}  // namespace wattle

// The fixed step: game-side changes pushed into Bullet, one Bullet step, dynamic bodies written
// back, and what began and ended gathered for delivery.
#include <algorithm>

#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/SimulationParts.h"

namespace wattle {

void Simulation::step(float dt) {
    // Pending colliders and bodies get their records before pushToBullet walks bodies_.
    flush();
    pushToBullet();
    // With 0 substeps allowed, Bullet advances by dt in one go instead of saving up time and
    // splitting it into fixed steps.
    bt_->world.stepSimulation(dt, 0, dt);
    // Has to come before gatherEvents, which reads contacts through the dispatcher and would
    // otherwise take a speculative contact for a touch.
    bt_->world.dropPredictiveContacts();
    ++steps_;
    // Objects get their new poses before dispatch, so event handlers see the scene as it stands
    // after the step.
    pullFromBullet();
    gatherEvents();
    dispatch();
}

void Simulation::gatherEvents() {
    std::vector<TriggerChange> triggers;
    std::vector<TouchStart> touches;
    tracker_->update(bt_->dispatcher, triggers, touches);
    for (auto& t : triggers) {
        PendingTrigger e;
        e.enter = t.enter;
        e.a = t.a;
        e.b = t.b;
        // Listeners are collected here for both sides, before dispatch runs the handlers for this
        // step's events.
        e.toA = receivers(*t.a);
        e.toB = receivers(*t.b);
        triggerEvents_.push_back(std::move(e));
    }
    for (auto& t : touches) {
        if (t.points.empty())
            continue;
        PendingContact e;
        e.bodyA = t.a->rigidBody;
        e.bodyB = t.b->rigidBody;
        // The step has already resolved the collision, so the current velocity is the one after
        // impact. A body that landed at 10 units a second without bouncing would read about 0; the
        // saved value still holds the 10.
        e.velocityA = t.a->velocityBeforeStep;
        e.velocityB = t.b->velocityBeforeStep;
        // Merges lists without repeats, keeping first-seen order. Four points on the same collider
        // pair still list each listener once.
        auto addUnique = [](std::vector<ObjectRef>& to, const std::vector<ObjectRef>& from) {
            for (const ObjectRef& r : from)
                if (std::find(to.begin(), to.end(), r) == to.end())
                    to.push_back(r);
        };
        for (const TouchPoint& p : t.points) {
            addUnique(e.toA, receivers(*p.a));
            addUnique(e.toB, receivers(*p.b));
        }
        // Moved only after the loop above has read the points.
        e.points = std::move(t.points);
        contactEvents_.push_back(std::move(e));
    }
}

void Simulation::pushToBullet() {
    // Colliders to be placed afresh are noted during the walk and detached after it, so the walk
    // does not detach from the lists it is indexing.
    std::vector<Collider*> rehome;
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        PhysicsBody& b = *bodies_[i];
        if (b.isRigid()) {
            if (!b.inBullet)
                continue;
            applySettings(b);
            btRigidBody* r = b.rigid();
            // parts[k] describes colliders[k]. When the counts differ the loop below, which
            // indexes both by k, is skipped and the body is rebuilt.
            bool relayout = b.parts.size() != b.colliders.size();
            for (std::size_t k = 0; k < b.colliders.size() && !relayout; ++k) {
                Collider* c = b.colliders[k];
                if (!c) {
                    // An empty slot is a collider that has gone; rebuildRigid drops such slots and
                    // numbers the rest again.
                    relayout = true;
                    break;
                }
                if (c->isTrigger != stateOf(*c).placedAsTrigger) {
                    rehome.push_back(c);
                    continue;
                }
                PhysicsBody::Part p = relativePart(*b.object, *c);
                const PhysicsBody::Part& was = b.parts[k];
                relayout = p.position != was.position || p.rotation != was.rotation ||
                           p.scale != was.scale || p.key != was.key ||
                           c->layer != stateOf(*c).placedLayer;
            }
            if (relayout) {
                // The rebuild also records the object's current pose and version, so the checks
                // below find no move and the velocity it restored is kept.
                rebuildRigid(b);
                r = b.rigid();
            }
            Vec3 p = b.object->position();
            Quat q = b.object->rotation();
            bool moved = p != b.lastPosition || q != b.lastRotation;
            if (b.kind == BodyKind::Kinematic) {
                // Kinematic bodies are placed, not driven: they carry no velocity into contacts.
                if (moved) {
                    // The offset leads from the object's origin to the body's own frame. Without
                    // rotation, an object at x = 5 with an offset of 0.5 puts the body at 5.5, and
                    // pullFromBullet applies the inverse to get 5 back.
                    btTransform t = toBt(p, q) * b.offset;
                    r->setWorldTransform(t);
                    r->setInterpolationWorldTransform(t);
                }
                b.velocityBeforeStep = {};
            } else {
                if (moved || b.object->transformVersion() != b.lastVersion) {
                    // Game code moved the object: the body jumps there, keeping its velocity.
                    btTransform t = toBt(p, q) * b.offset;
                    r->setWorldTransform(t);
                    r->setInterpolationWorldTransform(t);
                }
                b.velocityBeforeStep = fromBt(r->getLinearVelocity());
            }
            b.lastPosition = p;
            b.lastRotation = q;
            b.lastVersion = b.object->transformVersion();
            continue;
        }

        Collider* c = b.colliders.empty() ? nullptr : b.colliders[0];
        if (!c)
            continue;
        const ColliderState& s = stateOf(*c);
        // A controller's trigger flag is not looked at here, so changing it does not place the
        // capsule again.
        if (b.kind != BodyKind::Controller && c->isTrigger != s.placedAsTrigger) {
            rehome.push_back(c);
            continue;
        }
        Vec3 scale = c->object().worldScale();
        // A new scale, shape key or layer needs a rebuild; a new pose only needs the transform
        // moved. The empty check comes first because the others read parts[0].
        if (b.parts.empty() || scale != b.parts[0].scale || c->shapeKey() != b.parts[0].key ||
            c->layer != s.placedLayer) {
            rebuildSingle(b);
        } else {
            Vec3 p;
            Quat q;
            singlePose(*c, p, q);
            PhysicsBody::Part& part = b.parts[0];
            // For single-shape records the part holds the world pose from singlePose, unlike a
            // rigid body's parts, which are relative to its object.
            if ((p != part.position || q != part.rotation) && b.co) {
                btTransform t = toBt(p, q);
                b.co->setWorldTransform(t);
                b.co->setInterpolationWorldTransform(t);
                part.position = p;
                part.rotation = q;
            }
        }
        if (s.controller)
            b.velocityBeforeStep = s.velocity;
    }
    for (Collider* c : rehome) {
        detach(*c);
        pendingColliders_.push_back(c);
        dirty_ = true;
    }
    // Places the detached colliders again now, so that they take part in the coming step in their
    // new role.
    flush();
}

void Simulation::pullFromBullet() {
    for (auto& bp : bodies_) {
        PhysicsBody& b = *bp;
        // Only dynamic bodies are written back; for the other kinds the scene object leads and
        // Bullet follows.
        if (b.kind != BodyKind::Dynamic || !b.inBullet)
            continue;
        btTransform t = b.rigid()->getWorldTransform() * b.offset.inverse();
        b.object->setPositionAndRotation(fromBt(t.getOrigin()), fromBt(t.getRotation()));
        // Pose and version are read back from the object after the write, so the next pushToBullet
        // does not take this move for one made by game code.
        b.lastPosition = b.object->position();
        b.lastRotation = b.object->rotation();
        b.lastVersion = b.object->transformVersion();
    }
}

}  // namespace wattle

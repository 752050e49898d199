// Trigger and first-contact delivery: gathered during the step, delivered after it to the active
// listeners of the objects involved.
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/physics/internal/SimulationParts.h"

namespace wattle {

// Calls the physics hooks; PhysicsListener keeps them for this class alone.
class EventDelivery {
public:
    // Calls `hook` on every active listener of the objects in `to`, in component order. Stops
    // once *dead turns true; an object gone meanwhile is skipped.
    template <class Hook>
    static void deliver(const std::vector<ObjectRef>& to, const bool* dead, Hook hook) {
        for (const ObjectRef& ref : to) {
            SceneObject* o = ref.get();
            if (!o || !o->shown())
                continue;
            for (std::size_t i = 0; i < o->components().size(); ++i) {
                if (dead && *dead)
                    return;
                Component* comp = o->components()[i].get();
                if (!comp->isActiveAndEnabled())
                    continue;
                if (auto* listener = dynamic_cast<PhysicsListener*>(comp))
                    hook(*listener);
                if (!ref.get())
                    break;
            }
        }
    }

    static void trigger(bool enter, const std::vector<ObjectRef>& to, Collider& other,
                        const bool* dead) {
        deliver(to, dead, [&](PhysicsListener& l) {
            if (enter)
                l.onTriggerEnter(other);
            else
                l.onTriggerLeave(other);
        });
    }

    static void firstContact(const std::vector<ObjectRef>& to, const Collision& collision) {
        deliver(to, nullptr, [&](PhysicsListener& l) { l.onFirstContact(collision); });
    }
};

namespace {

// A touch point as side A (or B) sees it: the point on the other side, the normal towards
// itself.
ContactPoint contactFor(const TouchPoint& p, bool sideA) {
    ContactPoint cp;
    cp.point = sideA ? p.onB : p.onA;
    cp.normal = sideA ? p.normalOnB : -p.normalOnB;
    cp.thisCollider = sideA ? p.a : p.b;
    cp.otherCollider = sideA ? p.b : p.a;
    cp.separation = p.distance;
    return cp;
}

}  // namespace

std::vector<ObjectRef> Simulation::receivers(const Collider& c) const {
    // The collider's own object hears of it, and so does the object of the body it moves with.
    std::vector<ObjectRef> to{ObjectRef(&c.object())};
    const PhysicsBody* b = stateOf(c).body;
    if (b && b->rigidBody && &b->rigidBody->object() != &c.object())
        to.emplace_back(&b->rigidBody->object());
    return to;
}

void Simulation::deliverTrigger(bool enter, const std::vector<ObjectRef>& to, Collider& other,
                                const bool* dead) {
    EventDelivery::trigger(enter, to, other, dead);
}

void Simulation::dispatch() {
    if (dispatching_)
        return;
    dispatching_ = true;
    for (std::size_t i = 0; i < triggerEvents_.size(); ++i) {
        PendingTrigger& e = triggerEvents_[i];
        if (e.dead)
            continue;
        deliverTrigger(e.enter, e.toA, *e.b, &e.dead);
        if (!e.dead)
            deliverTrigger(e.enter, e.toB, *e.a, &e.dead);
    }
    for (std::size_t i = 0; i < contactEvents_.size(); ++i) {
        for (int side = 0; side < 2; ++side) {
            PendingContact& e = contactEvents_[i];
            bool a = side == 0;
            Collision col;
            for (const TouchPoint& p : e.points)
                if (p.a && p.b)
                    col.contacts.push_back(contactFor(p, a));
            if (col.contacts.empty())
                break;
            col.collider = col.contacts[0].otherCollider;
            col.rigidBody = a ? e.bodyB : e.bodyA;
            col.relativeVelocity = a ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
            EventDelivery::firstContact(a ? e.toA : e.toB, col);
        }
    }
    triggerEvents_.clear();
    contactEvents_.clear();
    dispatching_ = false;
}

void Simulation::scrub(const Collider& c) {
    for (auto& e : triggerEvents_)
        if (e.a == &c || e.b == &c)
            e.dead = true;
    for (auto& e : contactEvents_)
        for (auto& p : e.points) {
            if (p.a == &c)
                p.a = nullptr;
            if (p.b == &c)
                p.b = nullptr;
        }
}

void Simulation::scrub(const RigidBody& rb) {
    for (auto& e : contactEvents_) {
        if (e.bodyA == &rb)
            e.bodyA = nullptr;
        if (e.bodyB == &rb)
            e.bodyB = nullptr;
    }
}

}  // namespace wattle

#pragma once
// The physics hooks. A component that wants to hear of triggers and first contacts derives from
// this as well as from Component; physics calls the hooks after each step, on the active
// components of the objects involved (see PhysicsWorld.h).
namespace wattle {

class Collider;
struct Collision;
class EventDelivery;

class PhysicsListener {
public:
    virtual ~PhysicsListener() = default;

protected:
    // Another collider began or stopped overlapping a trigger: this object's or the other's.
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerLeave(Collider& /*other*/) {}
    // This object's body began touching another (see Collision for what it carries).
    virtual void onFirstContact(const Collision& /*collision*/) {}

private:
    friend class EventDelivery;  // the physics internals' one delivery loop
    friend class PhysicsDispatch;
};

// Calls a component's hooks directly, as the delivery after a step does: for tests and tools that
// stage one event without simulating it. A component that is no listener is left alone.
class PhysicsDispatch {
public:
    template <class C>
    static void triggerEnter(C& c, Collider& other) {
        if (auto* l = dynamic_cast<PhysicsListener*>(&c))
            l->onTriggerEnter(other);
    }
    template <class C>
    static void triggerLeave(C& c, Collider& other) {
        if (auto* l = dynamic_cast<PhysicsListener*>(&c))
            l->onTriggerLeave(other);
    }
    template <class C>
    static void firstContact(C& c, const Collision& col) {
        if (auto* l = dynamic_cast<PhysicsListener*>(&c))
            l->onFirstContact(col);
    }
};

}  // namespace wattle

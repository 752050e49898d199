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
};

}  // namespace wattle

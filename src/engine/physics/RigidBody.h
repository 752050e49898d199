#pragma once
// A body Bullet moves: gravity, forces, velocity and contacts. Its colliders are the colliders on
// its object and its children (down to the next RigidBody); with none it still falls, touching
// nothing. Which body a collider belongs to is settled as either enters the world. A kinematic
// body is placed where its object is at every step: it shoves dynamic bodies out of its way
// without being pushed, but lends them no speed. Settings may be changed at any time; they take
// effect at the next call into the body or the next physics step.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class PhysicsBody;
struct RigidBodyState;

enum class ForceMode {
    Force,           // continuous: velocity changes by force x step / mass over the next step
    Acceleration,    // continuous, mass ignored: velocity changes by value x step
    Impulse,         // at once: velocity changes by impulse / mass
    VelocityChange,  // at once, mass ignored: velocity changes by the value
};

class RigidBody : public Component {
public:
    RigidBody();
    ~RigidBody() override;

    float mass = 1;  // kg; must be above 0
    bool isKinematic = false;
    bool useGravity = true;
    float drag = 0;             // 1/s: speed falls as v / (1 + drag x step) each step
    float angularDrag = 0.05f;  // the same for spin
    // Sweeps fast motion so a small quick body cannot pass through a thin wall in one step.
    // Needs the body to have exactly one collider (Bullet sweeps convex shapes only).
    bool continuousCollision = false;
    // How much of its speed into a solid surface it keeps, bouncing off: 0 stops dead, 1 comes
    // back whole (against level geometry and walkers; two bodies meeting use the product).
    float bounciness = 0;

    Vec3 velocity() const;  // units/s
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;  // radians/s about each world axis
    void setAngularVelocity(Vec3 w);
    // The body's centre of mass in world space.
    Vec3 worldCenterOfMass() const;

    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    // A push at a world point: also spins the body about its centre of mass.
    void addForceAtPosition(Vec3 force, Vec3 point, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    // A push away from `centre` (moved down by `upwardsModifier`, which tips the push upwards),
    // of `strength` at the centre falling linearly to 0 at `radius` and nothing beyond it. A
    // radius of 0 or less pushes with full strength at any distance.
    void addExplosionForce(float strength, Vec3 centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    bool inWorld() const;

    static void describe(TypeBuilder<RigidBody>& t);

    // What the physics internals keep on this body (opaque outside them).
    RigidBodyState& physicsState() const { return *state_; }

protected:
    void onActivate() override;
    void onDeactivate() override;
    void onDestroy() override;

private:
    // The body's Bullet object with its settings applied, or null while it is out of the world.
    PhysicsBody* ready() const;

    std::unique_ptr<RigidBodyState> state_;
};

}  // namespace wattle

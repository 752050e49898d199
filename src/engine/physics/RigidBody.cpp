/*
 * Lets game code read and push a body whether or not Bullet holds it yet. Nearly every call goes
 * through ready(), which brings the simulation up to date and returns the body, or null when it is
 * not in Bullet. With a body, calls act on Bullet directly; without one, they read and change the
 * velocities and pending forces in the component's state. Pushes on a kinematic body are dropped.
 */
#include "engine/physics/RigidBody.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/ComponentState.h"
#include "engine/physics/internal/PhysicsBody.h"
#include "engine/physics/internal/Simulation.h"

namespace wattle {

void RigidBody::describe(TypeBuilder<RigidBody>& t) {
    t.field("mass", &RigidBody::mass)
        .field("isKinematic", &RigidBody::isKinematic)
        .field("useGravity", &RigidBody::useGravity)
        .field("drag", &RigidBody::drag)
        .field("angularDrag", &RigidBody::angularDrag)
        .field("continuousCollision", &RigidBody::continuousCollision)
        .field("bounciness", &RigidBody::bounciness);
}
WATTLE_COMPONENT(RigidBody);

RigidBody::RigidBody() : state_(std::make_unique<RigidBodyState>()) {}

RigidBody::~RigidBody() = default;

bool RigidBody::inWorld() const {
    return state_->body != nullptr;
}

void RigidBody::onActivate() {
    PhysicsWorld::of(world()).simulation().addBody(*this);
}

void RigidBody::onDeactivate() {
    if (state_->sim)
        state_->sim->removeBody(*this);
}

void RigidBody::onDestroy() {
    if (state_->sim)
        state_->sim->removeBody(*this);
}

PhysicsBody* RigidBody::ready() const {
    Simulation* sim = state_->sim;
    if (!sim)
        return nullptr;
    // The body pointer is read after flush(), so whatever flush() does to it is seen. Settings are
    // applied last, so the caller's push meets the current field values. Even a plain getter such
    // as velocity() has these effects.
    sim->flush();
    PhysicsBody* b = state_->body;
    if (!b || !b->inBullet)
        return nullptr;
    sim->applySettings(*b);
    return b;
}

Vec3 RigidBody::velocity() const {
    if (PhysicsBody* b = ready())
        return fromBt(b->rigid()->getLinearVelocity());
    return state_->velocity;
}

void RigidBody::setVelocity(Vec3 v) {
    // Stored in every case, including for a kinematic body, so velocity() can return it while
    // there is no Bullet body.
    state_->velocity = v;
    PhysicsBody* b = ready();
    // A kinematic body is placed, not driven: a velocity would only push others by surprise.
    if (b && !isKinematic)
        b->rigid()->setLinearVelocity(toBt(v));
}

Vec3 RigidBody::angularVelocity() const {
    if (PhysicsBody* b = ready())
        return fromBt(b->rigid()->getAngularVelocity());
    return state_->angularVelocity;
}

void RigidBody::setAngularVelocity(Vec3 w) {
    state_->angularVelocity = w;
    PhysicsBody* b = ready();
    if (b && !isKinematic)
        b->rigid()->setAngularVelocity(toBt(w));
}

Vec3 RigidBody::worldCenterOfMass() const {
    if (PhysicsBody* b = ready())
        return fromBt(b->rigid()->getCenterOfMassPosition());
    return object().position();
}

void RigidBody::addForce(Vec3 f, ForceMode mode) {
    if (isKinematic)
        return;
    // A mass of zero or less counts as 1, which also keeps the impulse case from dividing by zero.
    float m = mass > 0 ? mass : 1;
    PhysicsBody* b = ready();
    btRigidBody* r = b ? b->rigid() : nullptr;
    switch (mode) {
        // Becomes a force by multiplying with the mass: acceleration 3 on mass 2 is a force of 6.
        // Without a Bullet body it is then added to the pending force.
        case ForceMode::Acceleration:
            f = f * m;
            [[fallthrough]];
        case ForceMode::Force:
            if (r)
                r->applyCentralForce(toBt(f));
            else
                state_->pendingForce += f;
            break;
        // Without a Bullet body the impulse turns into velocity at once: 6 on mass 2 adds 3.
        case ForceMode::Impulse:
            if (r)
                r->applyCentralImpulse(toBt(f));
            else
                state_->velocity += f / m;
            break;
        case ForceMode::VelocityChange:
            if (r)
                r->setLinearVelocity(r->getLinearVelocity() + toBt(f));
            else
                state_->velocity += f;
            break;
    }
}

void RigidBody::addForceAtPosition(Vec3 f, Vec3 point, ForceMode mode) {
    if (isKinematic)
        return;
    PhysicsBody* b = ready();
    if (!b) {
        addForce(f, mode);  // not in the world yet: no centre of mass to turn about
        return;
    }
    btRigidBody* r = b->rigid();
    float m = mass > 0 ? mass : 1;
    // Bullet wants the offset from the centre of mass in world axes, not the world point. An
    // offset of (1, 0, 0) with force (0, 2, 0) gives torque (0, 0, 2); a push through the centre
    // gives none.
    btVector3 rel = toBt(point) - r->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            r->applyForce(toBt(f), rel);
            break;
        case ForceMode::Acceleration:
            r->applyForce(toBt(f * m), rel);
            break;
        case ForceMode::Impulse:
            r->applyImpulse(toBt(f), rel);
            break;
        // Goes through an impulse, not a set velocity, so that the offset also adds spin. Scaling
        // by mass cancels Bullet's division: a change of 3 on mass 2 is an impulse of 6, which
        // speeds the body up by 3.
        case ForceMode::VelocityChange:
            r->applyImpulse(toBt(f * m), rel);
            break;
    }
}

void RigidBody::addTorque(Vec3 t, ForceMode mode) {
    if (isKinematic)
        return;
    PhysicsBody* b = ready();
    btRigidBody* r = b ? b->rigid() : nullptr;
    // Unlike in addForce(), an acceleration does not wait for the body here: one fixed step's
    // worth of it is added to the spin at once.
    if (!r) {
        // Not in the world yet. Continuous torque waits for the body; the rest becomes spin.
        if (mode == ForceMode::Force)
            state_->pendingTorque += t;
        else if (mode == ForceMode::VelocityChange)
            state_->angularVelocity += t;
        else if (mode == ForceMode::Acceleration)
            state_->angularVelocity += t * Clock::kFixedStep;
        else
            state_->angularVelocity += t / (mass > 0 ? mass : 1);
        return;
    }
    switch (mode) {
        case ForceMode::Force:
            r->applyTorque(toBt(t));
            break;
        case ForceMode::Acceleration: {
            // Mass ignored: the torque that gives this angular acceleration.
            btMatrix3x3 inertia = r->getInvInertiaTensorWorld();
            // `inertia` holds the inverse tensor, so inverting it gives the real one: an inverse
            // of 0.5 about an axis makes acceleration 3 a torque of 6. A zero determinant means
            // the body cannot turn about some axis; there is nothing to invert, and no torque is
            // applied.
            if (inertia.determinant() != 0)
                r->applyTorque(inertia.inverse() * toBt(t));
            break;
        }
        case ForceMode::Impulse:
            r->applyTorqueImpulse(toBt(t));
            break;
        case ForceMode::VelocityChange:
            r->setAngularVelocity(r->getAngularVelocity() + toBt(t));
            break;
    }
}

void RigidBody::addExplosionForce(float strength, Vec3 centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    Vec3 com = worldCenterOfMass();
    // Falloff uses the distance to the real centre; only the push direction uses the lowered
    // point. An upwardsModifier of 2 pushes from 2 units below the centre.
    float distance = (com - centre).length();
    float falloff = 1;
    // A radius of zero or less means no limit and full strength everywhere. Otherwise strength
    // falls linearly to zero at the edge: distance 4 of radius 10 leaves 0.6, so strength 100
    // pushes with 60.
    if (radius > 0) {
        if (distance >= radius)
            return;
        falloff = 1 - distance / radius;
    }
    // Pushing from a point below the blast tips the push upwards.
    Vec3 dir = (com - (centre - Vec3{0, upwardsModifier, 0})).normalized();
    // A proper direction has length 1, so this catches only a body sitting on the push point,
    // where no direction exists.
    if (dir.lengthSquared() < 0.5f)
        dir = Vec3::up();
    // Applied at the centre of mass, so a blast adds no spin. addForce() handles the mode and
    // ignores kinematic bodies.
    addForce(dir * (strength * falloff), mode);
}

}  // namespace wattle

// A rigid body's Bullet object: its shape from its colliders, and its settings.
#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/SimulationParts.h"

namespace wattle {

namespace {

// Drag as a rate (velocity falls as v / (1 + drag x step) each step) in Bullet's damping, which
// scales velocity by (1 - damping) ^ step.
float bulletDamping(float drag) {
    if (!(drag > 0))
        return 0;
    const float dt = Clock::kFixedStep;
    float perStep = 1.0f / (1.0f + drag * dt);
    return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

}  // namespace

void Simulation::rebuildRigid(PhysicsBody& b) {
    b.needsRebuild = false;
    RigidBodyState& rb = stateOf(*b.rigidBody);
    btRigidBody* r = b.rigid();
    bool wasIn = b.inBullet;
    Vec3 linear = wasIn ? fromBt(r->getLinearVelocity()) : rb.velocity;
    Vec3 angular = wasIn ? fromBt(r->getAngularVelocity()) : rb.angularVelocity;
    withdraw(b);

    std::vector<Collider*> colliders;
    for (Collider* c : b.colliders)
        if (c)
            colliders.push_back(c);
    b.colliders.clear();
    std::vector<std::unique_ptr<ShapeBuild>> shapes;
    std::vector<PhysicsBody::Part> parts;
    b.layers = 0;
    b.meetsLayers = 0;
    for (Collider* c : colliders) {
        auto sb = std::make_unique<ShapeBuild>();
        if (!c->buildShape(c->object().worldScale(), true, *sb) || !sb->shape) {
            stateOf(*c).body = nullptr;  // bad data, already logged: left out
            continue;
        }
        int layer = resolveLayer(*c);
        b.layers |= CollisionLayers::bit(layer);
        b.meetsLayers |= layers_.collidesWith(layer);
        stateOf(*c).child = static_cast<int>(b.colliders.size());
        b.colliders.push_back(c);
        parts.push_back(relativePart(*b.object, *c));
        shapes.push_back(std::move(sb));
    }

    std::unique_ptr<btCollisionShape> root;
    btCollisionShape* shape = nullptr;
    b.compound = false;
    if (shapes.empty()) {
        root = std::make_unique<btEmptyShape>();
        shape = root.get();
        b.offset.setIdentity();
    } else if (shapes.size() == 1) {
        // One shape is used as it is, so continuous collision (convex shapes only) works.
        shape = shapes[0]->shape.get();
        b.offset = toBt(parts[0].position, parts[0].rotation);
    } else {
        // Several: a compound about their centre of mass, each part weighted by its volume.
        Vec3 com;
        float total = 0;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            com += parts[i].position * shapes[i]->volume;
            total += shapes[i]->volume;
        }
        if (total > 1e-9f) {
            com = com / total;
        } else {
            com = {};
            for (auto& p : parts) com += p.position;
            com = com / static_cast<float>(parts.size());
        }
        auto cs = std::make_unique<btCompoundShape>(true, static_cast<int>(shapes.size()));
        for (std::size_t i = 0; i < parts.size(); ++i)
            cs->addChildShape(toBt(parts[i].position - com, parts[i].rotation),
                              shapes[i]->shape.get());
        shape = cs.get();
        root = std::move(cs);
        b.offset = btTransform(btQuaternion::getIdentity(), toBt(com));
        b.compound = true;
    }
    r->setCollisionShape(shape);
    // The old shapes go only after Bullet stopped pointing at them.
    b.rootShape = std::move(root);
    b.shapes = std::move(shapes);
    b.parts = std::move(parts);

    b.applied = {};
    applySettings(b);
    Vec3 p = b.object->position();
    Quat q = b.object->rotation();
    btTransform t = toBt(p, q) * b.offset;
    r->setWorldTransform(t);
    r->setInterpolationWorldTransform(t);
    b.lastPosition = p;
    b.lastRotation = q;
    b.lastVersion = b.object->transformVersion();
    insert(b);
    if (b.isDynamic()) {
        r->setLinearVelocity(toBt(linear));
        r->setAngularVelocity(toBt(angular));
        r->setInterpolationLinearVelocity(toBt(linear));
        r->setInterpolationAngularVelocity(toBt(angular));
        if (!wasIn) {
            r->applyCentralForce(toBt(rb.pendingForce));
            r->applyTorque(toBt(rb.pendingTorque));
            rb.pendingForce = {};
            rb.pendingTorque = {};
        }
    }
}

void Simulation::applySettings(PhysicsBody& b) {
    RigidBody& rb = *b.rigidBody;
    btRigidBody* r = b.rigid();
    auto& a = b.applied;
    float mass = rb.mass;
    if (!(mass > 0)) {
        if (!stateOf(rb).massReported) {
            logWarning("RigidBody on '" + rb.object().name() + "': mass " +
                       std::to_string(rb.mass) + " must be above 0; using 1");
            stateOf(rb).massReported = true;
        }
        mass = 1;
    }
    bool kinematic = rb.isKinematic;
    bool fresh = a.mass < 0;
    if (fresh || mass != a.mass || kinematic != a.kinematic) {
        // Bullet sorts bodies into static and moving ones when they are added: re-add.
        bool was = b.inBullet;
        withdraw(b);
        b.kind = kinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
        int flags = r->getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (kinematic) {
            r->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            r->setMassProps(0, btVector3(0, 0, 0));
            r->setLinearVelocity(btVector3(0, 0, 0));
            r->setAngularVelocity(btVector3(0, 0, 0));
        } else {
            r->setCollisionFlags(flags);
            btVector3 inertia(0, 0, 0);
            if (r->getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE) {
                // No collider: spin like a ball of half a unit across.
                float i = 0.4f * mass * 0.25f;
                inertia = btVector3(i, i, i);
            } else {
                r->getCollisionShape()->calculateLocalInertia(mass, inertia);
            }
            r->setMassProps(mass, inertia);
            r->updateInertiaTensor();
        }
        a.mass = mass;
        a.kinematic = kinematic;
        a.gravity = !rb.useGravity;  // forces the gravity below to be given again
        if (was)
            insert(b);
    }
    // Bullet multiplies both sides' restitution; level geometry carries 1, so a body's own
    // bounciness is what it gets against the level.
    r->setRestitution(clampValue(rb.bounciness, 0.0f, 1.0f));
    if (rb.useGravity != a.gravity) {
        if (rb.useGravity) {
            r->setFlags(r->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            r->setGravity(toBt(gravity_));
        } else {
            r->setFlags(r->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            r->setGravity(btVector3(0, 0, 0));
        }
        a.gravity = rb.useGravity;
    }
    if (rb.drag != a.drag || rb.angularDrag != a.angularDrag) {
        r->setDamping(bulletDamping(rb.drag), bulletDamping(rb.angularDrag));
        a.drag = rb.drag;
        a.angularDrag = rb.angularDrag;
    }
    if (fresh || rb.continuousCollision != a.ccd) {
        btCollisionShape* shape = r->getCollisionShape();
        if (rb.continuousCollision && shape->isConvex()) {
            // Sweep a sphere a little smaller than the body's thinnest half-width whenever it
            // would move more than that half-width in one step.
            btVector3 lo, hi;
            shape->getAabb(btTransform::getIdentity(), lo, hi);
            btVector3 half = (hi - lo) * 0.5f;
            float thin = std::max(1e-3f, static_cast<float>(half[half.minAxis()]));
            r->setCcdMotionThreshold(thin);
            r->setCcdSweptSphereRadius(thin * 0.9f);
        } else {
            r->setCcdMotionThreshold(0);
        }
        a.ccd = rb.continuousCollision;
    }
}

}  // namespace wattle

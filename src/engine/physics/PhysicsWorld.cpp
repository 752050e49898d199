#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/RigidBody.h"

namespace wattle {

namespace {

// Bullet's world, with a way to drop the speculative contacts of continuous collision once the
// step is done, so only real contacts are read back.
class StepWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void dropPredictiveContacts() { releasePredictiveContacts(); }
};

PhysicsBody* recordOf(const void* clientObject) {
    if (!clientObject)
        return nullptr;
    return static_cast<PhysicsBody*>(
        static_cast<const btCollisionObject*>(clientObject)->getUserPointer());
}

// Which pairs Bullet tests at all: never two parts of one entity, never two things that cannot
// move, and for solid pairs only those where a dynamic body can be pushed.
class PairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        PhysicsBody* a = recordOf(p0->m_clientObject);
        PhysicsBody* b = recordOf(p1->m_clientObject);
        if (!a || !b)
            return true;
        if (a->entity == b->entity)
            return false;
        if (a->isTrigger() || b->isTrigger())
            return a->moves() || b->moves();
        return a->isDynamic() || b->isDynamic();
    }
};

// Drag as a rate (velocity falls as v / (1 + drag x step) each step) in Bullet's damping, which
// scales velocity by (1 - damping) ^ step.
float bulletDamping(float drag) {
    if (!(drag > 0))
        return 0;
    const float dt = Clock::kFixedStep;
    float perStep = 1.0f / (1.0f + drag * dt);
    return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

int componentIndex(const Collider& c) {
    const auto& list = c.object().components();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &c)
            return static_cast<int>(i);
    return 0;
}

bool isController(const Collider& c) {
    return dynamic_cast<const CharacterController*>(&c) != nullptr;
}

}  // namespace

struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    PairFilter filter;
    StepWorld world{&dispatcher, &broadphase, &solver, &config};
};

struct PhysicsWorld::PendingTrigger {
    bool enter = true;
    Collider* a = nullptr;
    Collider* b = nullptr;
    std::vector<ObjectRef> toA, toB;
    bool dead = false;
};

struct PhysicsWorld::PendingContact {
    std::vector<TouchPoint> points;
    RigidBody* bodyA = nullptr;
    RigidBody* bodyB = nullptr;
    Vec3 velocityA, velocityB;
    std::vector<ObjectRef> toA, toB;
};

PhysicsWorld& PhysicsWorld::of(World& world) {
    if (auto* s = world.service<PhysicsWorld>())
        return *s;
    return world.addService(std::make_unique<PhysicsWorld>(world));
}

PhysicsWorld::PhysicsWorld(World&)
    : bt_(std::make_unique<Bullet>()), tracker_(std::make_unique<ContactTracker>()) {
    bt_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&bt_->filter);
    bt_->world.setGravity(toBt(gravity_));
    // The same scene stepped the same way gives the same result.
    bt_->world.getDispatchInfo().m_deterministicOverlappingPairs = true;
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& b : bodies_) {
        withdraw(*b);
        for (Collider* c : b->colliders)
            if (c)
                c->body_ = nullptr;
        if (b->isRigid() && b->rigidBody)
            b->rigidBody->body_ = nullptr;
    }
    bodies_.clear();
}

void PhysicsWorld::setGravity(Vec3 g) {
    gravity_ = g;
    bt_->world.setGravity(toBt(g));
    for (auto& b : bodies_)
        if (b->isRigid() && b->rigidBody && b->applied.gravity)
            b->rigid()->setGravity(toBt(g));
}

std::size_t PhysicsWorld::objectCount() const {
    return static_cast<std::size_t>(bt_->world.getNumCollisionObjects());
}

btCollisionWorld& PhysicsWorld::collisionWorld() {
    return bt_->world;
}

PhysicsBody* PhysicsWorld::bodyOf(const btCollisionObject* o) {
    return o ? static_cast<PhysicsBody*>(o->getUserPointer()) : nullptr;
}

// --- Registration ---

void PhysicsWorld::addCollider(Collider& c) {
    c.physics_ = this;
    pendingColliders_.push_back(&c);
    dirty_ = true;
}

void PhysicsWorld::removeCollider(Collider& c, bool quiet) {
    pendingColliders_.erase(std::remove(pendingColliders_.begin(), pendingColliders_.end(), &c),
                            pendingColliders_.end());
    std::vector<ObjectRef> mine = receivers(c);
    std::vector<Collider*> others = tracker_->forget(c);
    if (c.body_)
        detach(c);
    scrub(c);
    c.physics_ = nullptr;
    if (quiet)
        return;
    // What overlapped a trigger (or the trigger itself) is gone: that is a leave for both sides.
    for (Collider* other : others) {
        if (!other->physics_)
            continue;
        deliverTrigger(false, receivers(*other), c, nullptr);
        if (other->physics_)
            deliverTrigger(false, mine, *other, nullptr);
    }
}

void PhysicsWorld::addBody(RigidBody& rb) {
    rb.physics_ = this;
    pendingBodies_.push_back(&rb);
    dirty_ = true;
}

void PhysicsWorld::removeBody(RigidBody& rb) {
    pendingBodies_.erase(std::remove(pendingBodies_.begin(), pendingBodies_.end(), &rb),
                         pendingBodies_.end());
    if (PhysicsBody* b = rb.body_) {
        if (b->inBullet) {
            rb.velocity_ = fromBt(b->rigid()->getLinearVelocity());
            rb.angularVelocity_ = fromBt(b->rigid()->getAngularVelocity());
        }
        // Its colliders, and triggers and controllers riding with it, go elsewhere at the next
        // update: static, or to a body further up.
        std::vector<Collider*> rehome;
        for (Collider* c : b->colliders)
            if (c) {
                c->body_ = nullptr;
                rehome.push_back(c);
            }
        b->colliders.clear();
        std::vector<Collider*> riders;
        for (auto& other : bodies_)
            if (other.get() != b && other->rigidBody == &rb)
                for (Collider* c : other->colliders)
                    if (c)
                        riders.push_back(c);
        for (Collider* c : riders) detach(*c);
        destroyRecord(*b);
        rehome.insert(rehome.end(), riders.begin(), riders.end());
        for (Collider* c : rehome) pendingColliders_.push_back(c);
        dirty_ = true;
    }
    scrub(rb);
    rb.physics_ = nullptr;
}

// --- Structure ---

RigidBody* PhysicsWorld::ownerOf(const Collider& c) const {
    for (const SceneObject* o = &c.object(); o; o = o->parent())
        for (auto& comp : o->components())
            if (auto* rb = dynamic_cast<RigidBody*>(comp.get()))
                if (rb->body_)
                    return rb;
    return nullptr;
}

SceneObject* PhysicsWorld::entityOf(const Collider& c, RigidBody* owner) const {
    if (owner)
        return &owner->object();
    for (SceneObject* o = &c.object(); o; o = o->parent())
        if (o->get<CharacterController>())
            return o;
    return &c.object();
}

void PhysicsWorld::flush() {
    if (!dirty_)
        return;
    dirty_ = false;
    std::vector<RigidBody*> bodies;
    bodies.swap(pendingBodies_);
    for (RigidBody* rb : bodies) {
        if (rb->body_ || !rb->physics_ || !rb->isActiveAndEnabled())
            continue;
        createRigidRecord(*rb);
        // Colliders below it placed before it arrived belong to it now.
        std::vector<Collider*> below;
        rb->object().getAllInChildren<Collider>(below);
        for (Collider* c : below) {
            if (!c->body_ || ownerOf(*c) == c->body_->rigidBody)
                continue;
            detach(*c);
            pendingColliders_.push_back(c);
        }
    }
    std::vector<Collider*> colliders;
    colliders.swap(pendingColliders_);
    for (Collider* c : colliders)
        if (!c->body_ && c->physics_ && c->isActiveAndEnabled())
            placeCollider(*c);
    for (std::size_t i = 0; i < bodies_.size(); ++i)
        if (bodies_[i]->needsRebuild)
            rebuildRigid(*bodies_[i]);
    if (dirty_)
        flush();
}

void PhysicsWorld::placeCollider(Collider& c) {
    RigidBody* owner = ownerOf(c);
    c.placedAsTrigger_ = c.isTrigger;
    if (isController(c) || c.isTrigger || !owner) {
        createSingleRecord(c, owner);
        return;
    }
    PhysicsBody* b = owner->body_;
    c.body_ = b;
    c.child_ = static_cast<int>(b->colliders.size());
    b->colliders.push_back(&c);
    b->needsRebuild = true;
}

PhysicsBody& PhysicsWorld::createSingleRecord(Collider& c, RigidBody* rideWith) {
    BodyKind kind = isController(c) ? BodyKind::Controller
                    : c.isTrigger   ? BodyKind::Trigger
                                    : BodyKind::Static;
    auto rec = std::make_unique<PhysicsBody>(kind, nextId_++);
    PhysicsBody& b = *rec;
    b.object = &c.object();
    b.entity = entityOf(c, rideWith);
    b.rigidBody = rideWith;
    b.colliders = {&c};
    c.body_ = &b;
    c.child_ = 0;
    bodies_.push_back(std::move(rec));
    rebuildSingle(b);
    return b;
}

namespace {

// Where a single-shape object stands: the collider's centre, turned with its object; a character
// controller's capsule stays upright.
void singlePose(const Collider& c, Vec3& position, Quat& rotation) {
    if (auto* cc = dynamic_cast<const CharacterController*>(&c)) {
        position = cc->worldCenter();
        rotation = Quat::identity();
        return;
    }
    position = c.object().transformPoint(c.shapeCenter());
    rotation = c.object().rotation();
}

}  // namespace

void PhysicsWorld::rebuildSingle(PhysicsBody& b) {
    Collider* c = b.colliders.empty() ? nullptr : b.colliders[0];
    withdraw(b);
    b.co.reset();
    b.shapes.clear();
    b.parts.clear();
    if (!c)
        return;
    auto sb = std::make_unique<ShapeBuild>();
    Vec3 scale = c->object().worldScale();
    PhysicsBody::Part part;
    part.scale = scale;
    part.key = c->shapeKey();
    singlePose(*c, part.position, part.rotation);
    b.parts.push_back(part);
    if (!c->buildShape(scale, false, *sb) || !sb->shape)
        return;  // bad data, already logged: the collider stays out of Bullet
    b.co = std::make_unique<btCollisionObject>();
    b.co->setCollisionShape(sb->shape.get());
    int flags = 0;
    switch (b.kind) {
        case BodyKind::Trigger:
            flags = btCollisionObject::CF_NO_CONTACT_RESPONSE |
                    (b.moves() ? btCollisionObject::CF_KINEMATIC_OBJECT
                               : btCollisionObject::CF_STATIC_OBJECT);
            break;
        case BodyKind::Controller:
            flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_CHARACTER_OBJECT;
            break;
        default:
            flags = btCollisionObject::CF_STATIC_OBJECT;
            break;
    }
    b.co->setCollisionFlags(flags);
    b.co->setUserPointer(&b);
    btTransform t = toBt(part.position, part.rotation);
    b.co->setWorldTransform(t);
    b.co->setInterpolationWorldTransform(t);
    b.shapes.push_back(std::move(sb));
    insert(b);
}

void PhysicsWorld::createRigidRecord(RigidBody& rb) {
    auto rec = std::make_unique<PhysicsBody>(
        rb.isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic, nextId_++);
    PhysicsBody& b = *rec;
    b.object = &rb.object();
    b.entity = &rb.object();
    b.rigidBody = &rb;
    b.rootShape = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.rootShape.get());
    b.co = std::make_unique<btRigidBody>(info);
    b.co->setUserPointer(&b);
    b.needsRebuild = true;
    rb.body_ = &b;
    bodies_.push_back(std::move(rec));
}

namespace {

// A collider's pose relative to its body's object (position in world units, no scale).
PhysicsBody::Part relativePart(const SceneObject& bodyObject, const Collider& c) {
    Quat inv = bodyObject.rotation().inverse();
    PhysicsBody::Part p;
    p.position = inv * (c.object().transformPoint(c.shapeCenter()) - bodyObject.position());
    p.rotation = (inv * c.object().rotation()).normalized();
    p.scale = c.object().worldScale();
    p.key = c.shapeKey();
    return p;
}

}  // namespace

void PhysicsWorld::rebuildRigid(PhysicsBody& b) {
    b.needsRebuild = false;
    RigidBody& rb = *b.rigidBody;
    btRigidBody* r = b.rigid();
    bool wasIn = b.inBullet;
    Vec3 linear = wasIn ? fromBt(r->getLinearVelocity()) : rb.velocity_;
    Vec3 angular = wasIn ? fromBt(r->getAngularVelocity()) : rb.angularVelocity_;
    withdraw(b);

    std::vector<Collider*> colliders;
    for (Collider* c : b.colliders)
        if (c)
            colliders.push_back(c);
    b.colliders.clear();
    std::vector<std::unique_ptr<ShapeBuild>> shapes;
    std::vector<PhysicsBody::Part> parts;
    for (Collider* c : colliders) {
        auto sb = std::make_unique<ShapeBuild>();
        if (!c->buildShape(c->object().worldScale(), true, *sb) || !sb->shape) {
            c->body_ = nullptr;  // bad data, already logged: left out
            continue;
        }
        c->child_ = static_cast<int>(b.colliders.size());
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
            r->applyCentralForce(toBt(rb.pendingForce_));
            r->applyTorque(toBt(rb.pendingTorque_));
            rb.pendingForce_ = {};
            rb.pendingTorque_ = {};
        }
    }
}

void PhysicsWorld::applySettings(PhysicsBody& b) {
    RigidBody& rb = *b.rigidBody;
    btRigidBody* r = b.rigid();
    auto& a = b.applied;
    float mass = rb.mass;
    if (!(mass > 0)) {
        if (!rb.massReported_) {
            logLine("RigidBody on '" + rb.object().name() + "': mass " + std::to_string(rb.mass) +
                    " must be above 0; using 1");
            rb.massReported_ = true;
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

void PhysicsWorld::insert(PhysicsBody& b) {
    if (b.inBullet || !b.co)
        return;
    const int all = btBroadphaseProxy::AllFilter;
    if (btRigidBody* r = b.rigid())
        bt_->world.addRigidBody(r, all, all);
    else
        bt_->world.addCollisionObject(b.co.get(), all, all);
    // Sleeping bodies would need waking on every push and miss trigger tests: nothing sleeps.
    b.co->forceActivationState(DISABLE_DEACTIVATION);
    b.inBullet = true;
}

void PhysicsWorld::withdraw(PhysicsBody& b) {
    if (!b.inBullet)
        return;
    if (btRigidBody* r = b.rigid())
        bt_->world.removeRigidBody(r);
    else
        bt_->world.removeCollisionObject(b.co.get());
    b.inBullet = false;
}

void PhysicsWorld::detach(Collider& c) {
    PhysicsBody* b = c.body_;
    c.body_ = nullptr;
    if (!b)
        return;
    if (c.child_ >= 0 && c.child_ < static_cast<int>(b->colliders.size()) &&
        b->colliders[c.child_] == &c)
        b->colliders[c.child_] = nullptr;
    if (b->isRigid()) {
        b->needsRebuild = true;
        dirty_ = true;
    } else {
        destroyRecord(*b);
    }
}

void PhysicsWorld::destroyRecord(PhysicsBody& b) {
    withdraw(b);
    for (Collider* c : b.colliders)
        if (c && c->body_ == &b)
            c->body_ = nullptr;
    if (b.isRigid() && b.rigidBody && b.rigidBody->body_ == &b)
        b.rigidBody->body_ = nullptr;
    auto it = std::find_if(bodies_.begin(), bodies_.end(),
                           [&](const std::unique_ptr<PhysicsBody>& p) { return p.get() == &b; });
    if (it != bodies_.end())
        bodies_.erase(it);
}

// --- The step ---

void PhysicsWorld::fixedStep(float dt) {
    flush();
    pushToBullet();
    bt_->world.stepSimulation(dt, 0, dt);
    bt_->world.dropPredictiveContacts();
    ++steps_;
    pullFromBullet();

    std::vector<TriggerChange> triggers;
    std::vector<TouchStart> touches;
    tracker_->update(bt_->dispatcher, triggers, touches);
    for (auto& t : triggers) {
        PendingTrigger e;
        e.enter = t.enter;
        e.a = t.a;
        e.b = t.b;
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
        e.velocityA = t.a->velocityBeforeStep;
        e.velocityB = t.b->velocityBeforeStep;
        auto addUnique = [](std::vector<ObjectRef>& to, const std::vector<ObjectRef>& from) {
            for (const ObjectRef& r : from)
                if (std::find(to.begin(), to.end(), r) == to.end())
                    to.push_back(r);
        };
        for (const TouchPoint& p : t.points) {
            addUnique(e.toA, receivers(*p.a));
            addUnique(e.toB, receivers(*p.b));
        }
        e.points = std::move(t.points);
        contactEvents_.push_back(std::move(e));
    }
    dispatch();
}

void PhysicsWorld::pushToBullet() {
    std::vector<Collider*> rehome;
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        PhysicsBody& b = *bodies_[i];
        if (b.isRigid()) {
            if (!b.inBullet)
                continue;
            applySettings(b);
            btRigidBody* r = b.rigid();
            bool relayout = b.parts.size() != b.colliders.size();
            for (std::size_t k = 0; k < b.colliders.size() && !relayout; ++k) {
                Collider* c = b.colliders[k];
                if (!c) {
                    relayout = true;
                    break;
                }
                if (c->isTrigger != c->placedAsTrigger_) {
                    rehome.push_back(c);
                    continue;
                }
                PhysicsBody::Part p = relativePart(*b.object, *c);
                const PhysicsBody::Part& was = b.parts[k];
                relayout = p.position != was.position || p.rotation != was.rotation ||
                           p.scale != was.scale || p.key != was.key;
            }
            if (relayout) {
                rebuildRigid(b);
                r = b.rigid();
            }
            Vec3 p = b.object->position();
            Quat q = b.object->rotation();
            bool moved = p != b.lastPosition || q != b.lastRotation;
            if (b.kind == BodyKind::Kinematic) {
                // Kinematic bodies are placed, not driven: they carry no velocity into contacts.
                if (moved) {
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
        if (b.kind != BodyKind::Controller && c->isTrigger != c->placedAsTrigger_) {
            rehome.push_back(c);
            continue;
        }
        Vec3 scale = c->object().worldScale();
        if (b.parts.empty() || scale != b.parts[0].scale || c->shapeKey() != b.parts[0].key) {
            rebuildSingle(b);
        } else {
            Vec3 p;
            Quat q;
            singlePose(*c, p, q);
            PhysicsBody::Part& part = b.parts[0];
            if ((p != part.position || q != part.rotation) && b.co) {
                btTransform t = toBt(p, q);
                b.co->setWorldTransform(t);
                b.co->setInterpolationWorldTransform(t);
                part.position = p;
                part.rotation = q;
            }
        }
        if (auto* cc = dynamic_cast<CharacterController*>(c))
            b.velocityBeforeStep = cc->velocity();
    }
    for (Collider* c : rehome) {
        detach(*c);
        pendingColliders_.push_back(c);
        dirty_ = true;
    }
    flush();
}

void PhysicsWorld::pullFromBullet() {
    for (auto& bp : bodies_) {
        PhysicsBody& b = *bp;
        if (b.kind != BodyKind::Dynamic || !b.inBullet)
            continue;
        btTransform t = b.rigid()->getWorldTransform() * b.offset.inverse();
        b.object->setPositionAndRotation(fromBt(t.getOrigin()), fromBt(t.getRotation()));
        b.lastPosition = b.object->position();
        b.lastRotation = b.object->rotation();
        b.lastVersion = b.object->transformVersion();
    }
}

// --- Callbacks ---

std::vector<ObjectRef> PhysicsWorld::receivers(const Collider& c) const {
    // The collider's own object hears of it, and so does the object of the body it moves with.
    std::vector<ObjectRef> to{ObjectRef(&c.object())};
    if (c.body_ && c.body_->rigidBody && &c.body_->rigidBody->object() != &c.object())
        to.emplace_back(&c.body_->rigidBody->object());
    return to;
}

void PhysicsWorld::deliverTrigger(bool enter, const std::vector<ObjectRef>& to, Collider& other,
                                  const bool* dead) {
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
            if (enter)
                PhysicsDispatch::triggerEnter(*comp, other);
            else
                PhysicsDispatch::triggerLeave(*comp, other);
            if (!ref.get())
                break;
        }
    }
}

void PhysicsWorld::dispatch() {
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
            for (const TouchPoint& p : e.points) {
                if (!p.a || !p.b)
                    continue;
                ContactPoint cp;
                cp.point = a ? p.onB : p.onA;
                cp.normal = a ? p.normalOnB : -p.normalOnB;
                cp.thisCollider = a ? p.a : p.b;
                cp.otherCollider = a ? p.b : p.a;
                cp.separation = p.distance;
                col.contacts.push_back(cp);
            }
            if (col.contacts.empty())
                break;
            col.collider = col.contacts[0].otherCollider;
            col.rigidBody = a ? e.bodyB : e.bodyA;
            col.relativeVelocity = a ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
            for (const ObjectRef& ref : a ? e.toA : e.toB) {
                SceneObject* o = ref.get();
                if (!o || !o->shown())
                    continue;
                for (std::size_t k = 0; k < o->components().size(); ++k) {
                    Component* comp = o->components()[k].get();
                    if (comp->isActiveAndEnabled())
                        PhysicsDispatch::firstContact(*comp, col);
                    if (!ref.get())
                        break;
                }
            }
        }
    }
    triggerEvents_.clear();
    contactEvents_.clear();
    dispatching_ = false;
}

void PhysicsWorld::scrub(const Collider& c) {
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

void PhysicsWorld::scrub(const RigidBody& rb) {
    for (auto& e : contactEvents_) {
        if (e.bodyA == &rb)
            e.bodyA = nullptr;
        if (e.bodyB == &rb)
            e.bodyB = nullptr;
    }
}

// --- Queries ---

namespace {

// A collider and its place in the scene, for a stable order.
bool sceneOrder(const Collider* x, const Collider* y) {
    auto ix = x->object().creationIndex(), iy = y->object().creationIndex();
    if (ix != iy)
        return ix < iy;
    return componentIndex(*x) < componentIndex(*y);
}

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    bool triggers = true;
    std::vector<Collider*> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        PhysicsBody* b = recordOf(proxy->m_clientObject);
        return b && (triggers || !b->isTrigger());
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        if (cp.getDistance() > 0)
            return 0;
        bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObject* other =
            probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        PhysicsBody* b = recordOf(other);
        Collider* c = b ? b->colliderAt(probeFirst ? i1 : i0) : nullptr;
        if (c && std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
        return 0;
    }
};

}  // namespace

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 centre, float radius, Triggers triggers) {
    flush();
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(toBt(centre, Quat::identity()));
    OverlapCallback cb;
    cb.probe = &probe;
    cb.triggers = triggers == Triggers::Include;
    bt_->world.contactTest(&probe, cb);
    std::sort(cb.found.begin(), cb.found.end(), sceneOrder);
    return cb.found;
}

namespace {

// Queries skip trigger volumes.
bool solid(btBroadphaseProxy* proxy) {
    PhysicsBody* b = recordOf(proxy->m_clientObject);
    return b && !b->isTrigger();
}

// The collider a query struck: the touched child of a compound body, or null.
Collider* struck(const btCollisionObject* object,
                 const btCollisionWorld::LocalShapeInfo* shapeInfo) {
    PhysicsBody* b = recordOf(object);
    int index = shapeInfo ? shapeInfo->m_triangleIndex : -1;
    return b ? b->colliderAt(index) : nullptr;
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    Collider* collider = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return solid(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        Collider* c = struck(r.m_collisionObject, r.m_localShapeInfo);
        if (!c)
            return m_closestHitFraction;
        collider = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
};

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    using ClosestConvexResultCallback::ClosestConvexResultCallback;
    Collider* collider = nullptr;
    const std::vector<Collider*>* ignore = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return solid(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        Collider* c = struck(r.m_hitCollisionObject, r.m_localShapeInfo);
        if (!c || std::find(ignore->begin(), ignore->end(), c) != ignore->end())
            return m_closestHitFraction;
        if (r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        collider = c;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance) {
    flush();
    Vec3 dir = direction.normalized();
    maxDistance = std::clamp(maxDistance, 0.0f, kFar);
    if (dir.lengthSquared() < 0.5f || maxDistance <= 0)
        return std::nullopt;
    btVector3 from = toBt(origin), to = toBt(origin + dir * maxDistance);
    RayCallback cb(from, to);
    // Mesh colliders are struck from outside only, as solid level geometry should be.
    cb.m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    bt_->world.rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.collider)
        return std::nullopt;
    RaycastHit hit;
    hit.point = fromBt(cb.m_hitPointWorld);
    hit.normal = fromBt(cb.m_hitNormalWorld).normalized();
    hit.distance = cb.m_closestHitFraction * maxDistance;
    hit.collider = cb.collider;
    return hit;
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction,
                                                   float maxDistance) {
    flush();
    Vec3 dir = direction.normalized();
    maxDistance = std::clamp(maxDistance, 0.0f, kFar);
    if (dir.lengthSquared() < 0.5f || maxDistance <= 0)
        return std::nullopt;
    radius = std::max(radius, 1e-4f);
    // Whatever the sphere already overlaps where it starts is not struck.
    std::vector<Collider*> ignore = overlapSphere(origin, radius, Triggers::Ignore);
    btSphereShape sphere(radius);
    btTransform from = toBt(origin, Quat::identity());
    btTransform to = toBt(origin + dir * maxDistance, Quat::identity());
    SweepCallback cb(from.getOrigin(), to.getOrigin());
    cb.ignore = &ignore;
    bt_->world.convexSweepTest(&sphere, from, to, cb);
    if (!cb.hasHit() || !cb.collider)
        return std::nullopt;
    RaycastHit hit;
    hit.point = fromBt(cb.m_hitPointWorld);
    hit.normal = fromBt(cb.m_hitNormalWorld).normalized();
    hit.distance = cb.m_closestHitFraction * maxDistance;
    hit.collider = cb.collider;
    return hit;
}

namespace {
const bool installed = registerServiceInstaller(
    20, "physics", [](World& w, const ServiceContext&) { PhysicsWorld::of(w); });
}  // namespace

}  // namespace wattle

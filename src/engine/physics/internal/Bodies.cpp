// Registration of colliders and bodies, and the records of the Bullet objects they make.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/SimulationParts.h"

namespace wattle {

Simulation::Simulation()
    : bt_(std::make_unique<Bullet>()), tracker_(std::make_unique<ContactTracker>()) {
    bt_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&bt_->filter);
    bt_->world.setGravity(toBt(gravity_));
    // The same scene stepped the same way gives the same result.
    bt_->world.getDispatchInfo().m_deterministicOverlappingPairs = true;
    layersVersion_ = layers_.version();
}

Simulation::~Simulation() {
    // Bullet's world holds raw pointers to the objects, so each record is withdrawn before
    // bodies_.clear() frees it. Components can outlive the simulation, so their links to the
    // records are cleared too.
    for (auto& b : bodies_) {
        withdraw(*b);
        for (Collider* c : b->colliders)
            if (c)
                stateOf(*c).body = nullptr;
        if (b->isRigid() && b->rigidBody)
            stateOf(*b->rigidBody).body = nullptr;
    }
    bodies_.clear();
}

void Simulation::setGravity(Vec3 g) {
    gravity_ = g;
    bt_->world.setGravity(toBt(g));
    // Each Bullet body stores its own gravity, so those with gravity applied are given the new
    // value as well as the world.
    for (auto& b : bodies_)
        if (b->isRigid() && b->rigidBody && b->applied.gravity)
            b->rigid()->setGravity(toBt(g));
}

std::size_t Simulation::objectCount() const {
    return static_cast<std::size_t>(bt_->world.getNumCollisionObjects());
}

btCollisionWorld& Simulation::collisionWorld() {
    return bt_->world;
}

// --- Registration ---

void Simulation::addCollider(Collider& c) {
    stateOf(c).sim = this;
    // Only queued here: flush() makes the Bullet object, so a collider and the body that will own
    // it may be registered in either order.
    pendingColliders_.push_back(&c);
    dirty_ = true;
}

void Simulation::removeCollider(Collider& c, bool quiet) {
    ColliderState& s = stateOf(c);
    pendingColliders_.erase(std::remove(pendingColliders_.begin(), pendingColliders_.end(), &c),
                            pendingColliders_.end());
    // Gathered while the collider still has its record, since detach() below clears the link to
    // it.
    std::vector<ObjectRef> mine = receivers(c);
    std::vector<Collider*> others = tracker_->forget(c);
    if (s.body)
        detach(c);
    scrub(c);
    s.sim = nullptr;
    if (quiet)
        return;
    // What overlapped a trigger (or the trigger itself) is gone: that is a leave for both sides.
    for (Collider* other : others) {
        // Tested before each delivery, because the one before it may have taken the other collider
        // out of the simulation.
        if (!stateOf(*other).sim)
            continue;
        deliverTrigger(false, receivers(*other), c, nullptr);
        if (stateOf(*other).sim)
            deliverTrigger(false, mine, *other, nullptr);
    }
}

void Simulation::addBody(RigidBody& rb) {
    stateOf(rb).sim = this;
    pendingBodies_.push_back(&rb);
    dirty_ = true;
}

void Simulation::removeBody(RigidBody& rb) {
    RigidBodyState& s = stateOf(rb);
    pendingBodies_.erase(std::remove(pendingBodies_.begin(), pendingBodies_.end(), &rb),
                         pendingBodies_.end());
    if (PhysicsBody* b = s.body) {
        // Read back only while the body is in Bullet; otherwise the velocities already kept in the
        // state stand.
        if (b->inBullet) {
            s.velocity = fromBt(b->rigid()->getLinearVelocity());
            s.angularVelocity = fromBt(b->rigid()->getAngularVelocity());
        }
        // Its colliders, and triggers and controllers riding with it, go elsewhere at the next
        // update: static, or to a body further up.
        std::vector<Collider*> rehome;
        // The links are cut by hand because detach() would mark for rebuilding a record that is
        // about to be destroyed.
        for (Collider* c : b->colliders)
            if (c) {
                stateOf(*c).body = nullptr;
                rehome.push_back(c);
            }
        b->colliders.clear();
        // Riders have records of their own that merely name this body. They are collected first
        // and detached afterwards, because detach() destroys such a record and erases it from
        // bodies_, which would invalidate the loop over it.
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
    s.sim = nullptr;
}

// --- Structure ---

RigidBody* Simulation::ownerOf(const Collider& c) const {
    // The nearest body upwards wins, starting at the collider's own object. A RigidBody without a
    // record is passed over, which is why flush() creates body records before it places colliders.
    for (const SceneObject* o = &c.object(); o; o = o->parent())
        for (auto& comp : o->components())
            if (auto* rb = dynamic_cast<RigidBody*>(comp.get()))
                if (stateOf(*rb).body)
                    return rb;
    return nullptr;
}

// An entity is the unit that touches are counted by: the owning body's object, else the nearest
// object upwards with a controller collider, else the collider's own object.
SceneObject* Simulation::entityOf(const Collider& c, RigidBody* owner) const {
    if (owner)
        return &owner->object();
    for (SceneObject* o = &c.object(); o; o = o->parent())
        for (auto& comp : o->components())
            if (auto* other = dynamic_cast<Collider*>(comp.get()))
                if (stateOf(*other).controller)
                    return o;
    return &c.object();
}

int Simulation::resolveLayer(Collider& c) {
    ColliderState& s = stateOf(c);
    // The name as asked for is kept even when it is unknown and the default layer is used, so a
    // later comparison sees a change only if the name itself changes.
    s.placedLayer = c.layer;
    int layer = layers_.find(c.layer);
    if (layer < 0) {
        logWarning("Collider on '" + c.object().name() + "': unknown collision layer \"" + c.layer +
                   "\"; using \"" + CollisionLayers::kDefaultName + "\"");
        layer = CollisionLayers::kDefault;
    }
    s.layer = layer;
    return layer;
}

// Brings Bullet up to date with what was registered or changed. The order matters: bodies get
// records first, colliders are then placed under them, and compound shapes are rebuilt last, once
// for however many colliders joined.
void Simulation::flush() {
    if (layersVersion_ != layers_.version())
        refilter();
    if (!dirty_)
        return;
    // Cleared before the work starts, so anything that sets it during this pass is seen by the
    // check at the end.
    dirty_ = false;
    std::vector<RigidBody*> bodies;
    bodies.swap(pendingBodies_);
    for (RigidBody* rb : bodies) {
        if (stateOf(*rb).body || !stateOf(*rb).sim || !rb->isActiveAndEnabled())
            continue;
        createRigidRecord(*rb);
        // Colliders below it placed before it arrived belong to it now.
        std::vector<Collider*> below;
        rb->object().getAllInChildren<Collider>(below);
        for (Collider* c : below) {
            PhysicsBody* at = stateOf(*c).body;
            // A collider without a record waits for the placing loop below. One whose nearest body
            // is unchanged stays: if a body arrives on a grandparent, a collider under a body on
            // the parent keeps that one.
            if (!at || ownerOf(*c) == at->rigidBody)
                continue;
            detach(*c);
            pendingColliders_.push_back(c);
        }
    }
    std::vector<Collider*> colliders;
    colliders.swap(pendingColliders_);
    // A collider may be queued twice; the first placement sets its body, so the second entry is
    // skipped. Those unregistered or disabled since they were queued are skipped as well.
    for (Collider* c : colliders)
        if (!stateOf(*c).body && stateOf(*c).sim && c->isActiveAndEnabled())
            placeCollider(*c);
    for (std::size_t i = 0; i < bodies_.size(); ++i)
        if (bodies_[i]->needsRebuild)
            rebuildRigid(*bodies_[i]);
    if (dirty_)
        flush();
}

// The pair table changed: every body is sorted into the broadphase again.
void Simulation::refilter() {
    layersVersion_ = layers_.version();
    for (auto& b : bodies_) {
        // A body meets the union of what its colliders' layers meet: if one child meets layers 0
        // and 1 and another meets 2, the body's mask has bits 0, 1 and 2.
        b->meetsLayers = 0;
        for (Collider* c : b->colliders)
            if (c)
                b->meetsLayers |= layers_.collidesWith(stateOf(*c).layer);
        // Group and mask are handed to Bullet on insertion, so a body already inside must leave
        // and enter again to get the new mask.
        if (b->inBullet) {
            withdraw(*b);
            insert(*b);
        }
    }
}

void Simulation::placeCollider(Collider& c) {
    RigidBody* owner = ownerOf(c);
    ColliderState& s = stateOf(c);
    s.placedAsTrigger = c.isTrigger;
    // Triggers and controllers need a Bullet object of their own even under a body; a solid
    // collider there becomes a child of the body's compound shape instead.
    if (s.controller || c.isTrigger || !owner) {
        createSingleRecord(c, owner);
        return;
    }
    PhysicsBody* b = stateOf(*owner).body;
    s.body = b;
    // Taken before the push, so it is the collider's own slot: the third collider gets index 2.
    s.child = static_cast<int>(b->colliders.size());
    b->colliders.push_back(&c);
    b->needsRebuild = true;
}

PhysicsBody& Simulation::createSingleRecord(Collider& c, RigidBody* rideWith) {
    ColliderState& s = stateOf(c);
    BodyKind kind = s.controller  ? BodyKind::Controller
                    : c.isTrigger ? BodyKind::Trigger
                                  : BodyKind::Static;
    auto rec = std::make_unique<PhysicsBody>(kind, nextId_++);
    PhysicsBody& b = *rec;
    b.object = &c.object();
    b.entity = entityOf(c, rideWith);
    b.rigidBody = rideWith;
    b.colliders = {&c};
    s.body = &b;
    s.child = 0;
    bodies_.push_back(std::move(rec));
    rebuildSingle(b);
    return b;
}

void Simulation::rebuildSingle(PhysicsBody& b) {
    Collider* c = b.colliders.empty() ? nullptr : b.colliders[0];
    // Teardown runs from the user to the used: the object leaves the world before it is freed, and
    // is freed before the shapes it points to.
    withdraw(b);
    b.co.reset();
    b.shapes.clear();
    b.parts.clear();
    if (!c)
        return;
    int layer = resolveLayer(*c);
    b.layers = CollisionLayers::bit(layer);
    b.meetsLayers = layers_.collidesWith(layer);
    auto sb = std::make_unique<ShapeBuild>();
    Vec3 scale = c->object().worldScale();
    PhysicsBody::Part part;
    part.scale = scale;
    part.key = c->shapeKey();
    singlePose(*c, part.position, part.rotation);
    // Recorded before the shape is built, so the scale, key and pose tried are known even when
    // building fails.
    b.parts.push_back(part);
    if (!c->buildShape(scale, false, *sb) || !sb->shape)
        return;  // bad data, already logged: the collider stays out of Bullet
    b.co = std::make_unique<btCollisionObject>();
    b.co->setCollisionShape(sb->shape.get());
    int flags = 0;
    switch (b.kind) {
        case BodyKind::Trigger:
            // Bullet still makes contact points for such an object but does not push anything
            // apart; ContactTracker reads overlaps from those points.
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
    // Bullet multiplies the two restitutions by default, so a body with 0.4 against this 1 bounces
    // with 0.4.
    b.co->setRestitution(1);  // a body's own bounciness decides (see RigidBody::bounciness)
    b.co->setUserPointer(&b);
    btTransform t = toBt(part.position, part.rotation);
    b.co->setWorldTransform(t);
    b.co->setInterpolationWorldTransform(t);
    b.shapes.push_back(std::move(sb));
    insert(b);
}

// Makes a placeholder with an empty shape and mass 1, not yet inserted into Bullet. The rebuild
// flag has flush() finish it after colliders are placed, while the link set here already lets
// ownerOf() find it.
void Simulation::createRigidRecord(RigidBody& rb) {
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
    stateOf(rb).body = &b;
    bodies_.push_back(std::move(rec));
}

void Simulation::insert(PhysicsBody& b) {
    // Calling this twice is harmless, and a record whose shape could not be built has no object to
    // insert.
    if (b.inBullet || !b.co)
        return;
    // The proxy carries the layers and what they meet, so the pair filter can turn a pair away
    // without reaching into the records (queries filter by their own callbacks).
    const int group = static_cast<int>(b.layers), mask = static_cast<int>(b.meetsLayers);
    if (btRigidBody* r = b.rigid())
        bt_->world.addRigidBody(r, group, mask);
    else
        bt_->world.addCollisionObject(b.co.get(), group, mask);
    // Sleeping bodies would need waking on every push and miss trigger tests: nothing sleeps.
    b.co->forceActivationState(DISABLE_DEACTIVATION);
    b.inBullet = true;
}

void Simulation::withdraw(PhysicsBody& b) {
    if (!b.inBullet)
        return;
    if (btRigidBody* r = b.rigid())
        bt_->world.removeRigidBody(r);
    else
        bt_->world.removeCollisionObject(b.co.get());
    b.inBullet = false;
}

void Simulation::detach(Collider& c) {
    ColliderState& s = stateOf(c);
    PhysicsBody* b = s.body;
    s.body = nullptr;
    if (!b)
        return;
    // The slot is emptied rather than erased, because the colliders after it hold their own
    // indices into this list.
    if (s.child >= 0 && s.child < static_cast<int>(b->colliders.size()) &&
        b->colliders[s.child] == &c)
        b->colliders[s.child] = nullptr;
    if (b->isRigid()) {
        b->needsRebuild = true;
        dirty_ = true;
    } else {
        // A single record exists only for its one collider, so it goes too; pointers to it are
        // dead after this call.
        destroyRecord(*b);
    }
}

// Frees the record, so the reference passed in must not be used afterwards. Back-links are cleared
// only where they still point here, which leaves a component already moved to another record
// alone.
void Simulation::destroyRecord(PhysicsBody& b) {
    withdraw(b);
    for (Collider* c : b.colliders)
        if (c && stateOf(*c).body == &b)
            stateOf(*c).body = nullptr;
    // A riding trigger or controller also names a rigidBody but is not that body's record, so the
    // isRigid() test keeps the body's link intact.
    if (b.isRigid() && b.rigidBody && stateOf(*b.rigidBody).body == &b)
        stateOf(*b.rigidBody).body = nullptr;
    auto it = std::find_if(bodies_.begin(), bodies_.end(),
                           [&](const std::unique_ptr<PhysicsBody>& p) { return p.get() == &b; });
    if (it != bodies_.end())
        bodies_.erase(it);
}

}  // namespace wattle

#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/internal/ComponentState.h"
#include "engine/physics/internal/ControllerSweep.h"
#include "engine/physics/internal/PhysicsBody.h"
#include "engine/physics/internal/ShapeKey.h"
#include "engine/physics/internal/Simulation.h"

namespace wattle {

SceneObject& ControllerColliderHit::object() const {
    return collider->object();
}

void CharacterController::describe(TypeBuilder<CharacterController>& t) {
    // The layer belongs to the Collider base; the cast makes it a member pointer of this class,
    // like the fields registered below.
    t.field("layer", static_cast<std::string CharacterController::*>(&Collider::layer))
        .check(&Collider::checkLayer);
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
    // Radius and skin follow the wider horizontal scale, height and step the vertical one: scale
    // (2, 3, 1) with radius 0.5 and height 2 gives r 1 and h 6.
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

std::uint64_t CharacterController::shapeKey() const {
    return shapeKeyOf({radius, height});
}

void CharacterController::appendWorldTriangles(std::vector<float>& xyz,
                                               std::vector<int>& indices) const {
    float r, h, step, skin;
    worldSize(r, h, step, skin);
    Vec3 c = worldCenter();
    // Only the center is added, never the object's rotation, so the capsule stays upright along
    // world y however the object is turned.
    appendMesh(
        primitives::capsule(r, h, 16, 8), [&](Vec3 p) { return c + p; }, false, xyz, indices);
}

CharacterController::CharacterController() {
    physicsState().controller = true;
}

Vec3 CharacterController::velocity() const {
    return physicsState().velocity;
}

CollisionFlags CharacterController::move(Vec3 motion) {
    SceneObject& obj = object();
    float dt = world().clock().delta();
    ColliderState& s = physicsState();
    // Flushed before the check below, so that the check and the sweep see the simulation as the
    // flush leaves it.
    if (s.sim)
        s.sim->flush();
    if (!s.sim || !s.body || !s.body->co) {
        // Out of the world: collides with nothing.
        obj.translate(motion);
        flags_ = CollisionFlags::None;
        // A zero frame delta gives zero velocity instead of a division by zero.
        s.velocity = dt > 0 ? motion / dt : Vec3{};
        return flags_;
    }

    SweepCapsule capsule;
    worldSize(capsule.radius, capsule.height, capsule.stepOffset, capsule.skin);
    capsule.slopeLimit = slopeLimit;
    capsule.entity = s.body->entity;
    // A layer must be in both sets to be swept against: the controller's own sweepMask and the
    // layers its layer collides with.
    capsule.mask = sweepMask & s.sim->layers().collidesWith(s.layer);
    btCollisionWorld& world = s.sim->collisionWorld();
    Vec3 start = worldCenter();
    // isGrounded() is asked before flags_ is overwritten below, so the sweep starts from the state
    // before this move.
    SweepOutcome o = sweepController(world, capsule, start, motion, isGrounded());

    // The distance really covered, not the one asked for: a motion of 1 stopped after 0.25 gives a
    // velocity of 0.25 / dt.
    Vec3 moved = o.position - start;
    obj.translate(moved);
    flags_ = o.flags;
    s.velocity = dt > 0 ? moved / dt : Vec3{};
    // The center is worked out again here because the object has just moved; the body has to
    // follow it.
    placeController(world, *s.body, worldCenter());

    if (onControllerColliderHit) {
        auto callback = onControllerColliderHit;  // the callback may replace itself
        // Callbacks run last, so they find the object, flags, velocity and body already at the end
        // of the move.
        for (const SweepTouch& t : o.touches) {
            ControllerColliderHit hit;
            hit.controller = this;
            hit.collider = t.collider;
            hit.rigidBody = t.collider->attachedRigidBody();
            hit.point = t.point;
            hit.normal = t.normal;
            hit.moveDirection = t.direction;
            hit.moveLength = t.length;
            callback(hit);
        }
    }
    return flags_;
}

}  // namespace wattle

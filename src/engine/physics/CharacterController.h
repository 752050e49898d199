#pragma once
// A walking capsule moved by explicit moves, not by forces: each move collides and slides along
// static geometry, bodies and other controllers, steps up ledges no higher than `stepOffset`, and
// will not climb slopes steeper than `slopeLimit`. The capsule stays upright; it is a kinematic
// object in the physics world, so bodies bump into it and triggers see it, but it pushes nothing
// by itself (the hit callback lets its owner push what it touches). Hidden or disabled, it
// collides with nothing: a move then just translates the object.
#include <functional>

#include "engine/physics/Collider.h"
#include "engine/physics/CollisionFlags.h"

namespace wattle {

class RigidBody;
class SceneObject;

class CharacterController;

// One collider touched during a move.
struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    RigidBody* rigidBody = nullptr;  // the touched collider's body, or null
    Vec3 point;                      // where it was touched
    Vec3 normal;                     // the surface normal there, towards the controller
    Vec3 moveDirection;              // the direction the controller was moving in
    float moveLength = 0;            // how far that part of the move would have gone, units

    SceneObject& object() const;
};

class CharacterController : public Collider {
public:
    CharacterController();

    Vec3 center;
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included
    float stepOffset = 0.3f;
    float slopeLimit = 45;    // degrees from level
    float skinWidth = 0.08f;  // the gap kept to every surface, so moves never start touching
    // The layers a move may be blocked by; of these, only those its own layer collides with.
    LayerMask sweepMask = CollisionLayers::kAllLayers;

    // Moves by `motion` (world units), returns what it touched: below, at the sides, above.
    CollisionFlags move(Vec3 motion);
    CollisionFlags collisionFlags() const { return flags_; }
    bool isGrounded() const { return any(flags_ & CollisionFlags::Below); }
    // The distance the last move covered over the clock's delta at that time, units/s.
    Vec3 velocity() const;

    // Called for each collider touched during a move, once the controller has reached its new
    // place and before move() returns.
    std::function<void(const ControllerColliderHit&)> onControllerColliderHit;

    // Radius, full height, step offset and skin width under the object's world scale.
    void worldSize(float& radiusOut, float& heightOut, float& stepOut, float& skinOut) const;
    // The capsule's centre in world space.
    Vec3 worldCenter() const;

    void appendWorldTriangles(std::vector<float>& xyz, std::vector<int>& indices) const override;
    Vec3 shapeCenter() const override { return center; }
    std::uint64_t shapeKey() const override;
    static void describe(TypeBuilder<CharacterController>& t);

    bool buildShape(Vec3 worldScale, bool moving, ShapeBuild& out) const override;

private:
    CollisionFlags flags_ = CollisionFlags::None;
};

}  // namespace wattle

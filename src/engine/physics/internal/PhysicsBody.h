#pragma once
// One Bullet collision object and the colliders it stands for (physics internals only).
// A static collider, a trigger and a character controller each get one of their own; a rigid
// body gets one for all its colliders (a compound shape when there are several).
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/CollisionLayers.h"

namespace wattle {

class Collider;
class RigidBody;
class SceneObject;

enum class BodyKind { Static, Trigger, Dynamic, Kinematic, Controller };

// A collider's Bullet shape with whatever storage it points into.
struct ShapeBuild {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    float volume = 0;  // cubic units, to place a compound body's centre of mass
};

class PhysicsBody {
public:
    PhysicsBody(BodyKind kind, std::uint64_t id) : kind(kind), id(id) {}
    ~PhysicsBody();
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    BodyKind kind;
    std::uint64_t id;
    SceneObject* object = nullptr;     // whose pose the Bullet object follows
    SceneObject* entity = nullptr;     // parts of one entity never collide with one another
    RigidBody* rigidBody = nullptr;    // its own (dynamic, kinematic) or the one it rides with
    std::vector<Collider*> colliders;  // by child index; a slot goes null when its collider leaves
    LayerMask layers = 0;              // the layers of its colliders
    LayerMask meetsLayers = 0;         // the layers any of them collides with
    bool compound = false;
    bool needsRebuild = false;
    bool inBullet = false;

    std::unique_ptr<btCollisionObject> co;  // a btRigidBody for dynamic and kinematic bodies
    std::vector<std::unique_ptr<ShapeBuild>> shapes;
    std::unique_ptr<btCollisionShape> rootShape;      // the compound (or empty) shape, when used
    btTransform offset = btTransform::getIdentity();  // object frame -> Bullet object frame

    // What the Bullet object was last given, to notice changes made by game code.
    struct Part {
        Vec3 position;  // relative to the body's object (world pose for single shapes)
        Quat rotation;
        Vec3 scale;
        std::uint64_t key = 0;  // the collider's shape key
    };
    std::vector<Part> parts;
    Vec3 lastPosition;
    Quat lastRotation;
    std::uint64_t lastVersion = ~std::uint64_t{0};
    Vec3 velocityBeforeStep;

    // Rigid-body settings as last given to Bullet.
    struct Applied {
        float mass = -1;
        bool kinematic = false;
        bool gravity = true;
        float drag = -1;
        float angularDrag = -1;
        bool ccd = false;
    } applied;

    bool isTrigger() const { return kind == BodyKind::Trigger; }
    bool isDynamic() const { return kind == BodyKind::Dynamic; }
    bool isRigid() const { return kind == BodyKind::Dynamic || kind == BodyKind::Kinematic; }
    // Moves by itself or with a body: pairs of things that never move are not worth testing.
    bool moves() const {
        return kind != BodyKind::Static && (kind != BodyKind::Trigger || rigidBody != nullptr);
    }
    // Some layer of each collides with some layer of the other.
    bool meets(const PhysicsBody& o) const { return (meetsLayers & o.layers) != 0; }
    btRigidBody* rigid() const { return btRigidBody::upcast(co.get()); }
    // The collider of a contact, ray or sweep result's child index.
    Collider* colliderAt(int index) const {
        if (!compound)
            return colliders.empty() ? nullptr : colliders[0];
        return index >= 0 && index < static_cast<int>(colliders.size()) ? colliders[index]
                                                                        : nullptr;
    }
};

}  // namespace wattle

#pragma once
// The base of every collision shape on a scene object. A collider with a RigidBody up its parent
// chain is part of that body (several colliders under one body make one compound body); one
// without is static level geometry. A trigger collider blocks nothing and reports what enters and
// leaves it. Every shape follows its object's world scale. Each collider sits on a collision
// layer (CollisionLayers.h), "Default" unless its `layer` says otherwise.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/mesh/Primitives.h"
#include "engine/physics/CollisionLayers.h"

namespace wattle {

class RigidBody;
struct ShapeBuild;
struct ColliderState;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;
    // The collision layer's name; a change takes effect at the next physics step.
    std::string layer = CollisionLayers::kDefaultName;

    // The body this collider moves with: the nearest RigidBody up the parent chain that is in the
    // world. Null for static geometry.
    RigidBody* attachedRigidBody() const;
    // Placed in the physics world (shown, enabled and valid).
    bool inWorld() const;

    // The shape as world-space triangles: x, y, z per vertex appended to `xyz`, three vertex
    // indices per triangle (counter-clockwise seen from outside) appended to `indices`.
    virtual void appendWorldTriangles(std::vector<float>& xyz, std::vector<int>& indices) const = 0;

    // The shape's centre in the object's space, before its scale.
    virtual Vec3 shapeCenter() const { return {}; }
    // Changes whenever a field that shapes the collider changes, so the world rebuilds it.
    virtual std::uint64_t shapeKey() const = 0;

    // The Bullet shape at `worldScale`, centred on shapeCenter(). `moving`: the shape belongs to
    // a rigid body, so a triangle mesh must become convex. False for bad data, logged once.
    virtual bool buildShape(Vec3 worldScale, bool moving, ShapeBuild& out) const = 0;

    // What the physics internals keep on this collider (opaque outside them).
    ColliderState& physicsState() const { return *state_; }

protected:
    void onActivate() override;
    void onDeactivate() override;
    void onDestroy() override;

    // Registers the base fields for a concrete collider type.
    template <class T>
    static void describeBase(TypeBuilder<T>& t) {
        t.field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger))
            .field("layer", static_cast<std::string T::*>(&Collider::layer))
            .check(&Collider::checkLayer);
    }
    // Appends `mesh` (in shape space) with every vertex taken to the world by `toWorld`.
    template <class F>
    static void appendMesh(const Mesh& mesh, F toWorld, bool mirrored, std::vector<float>& xyz,
                           std::vector<int>& indices);
    // A scene file's layer must be one the world's physics knows.
    static std::string checkLayer(Component& c);

private:
    std::unique_ptr<ColliderState> state_;
};

template <class F>
void Collider::appendMesh(const Mesh& mesh, F toWorld, bool mirrored, std::vector<float>& xyz,
                          std::vector<int>& indices) {
    int base = static_cast<int>(xyz.size() / 3);
    xyz.reserve(xyz.size() + mesh.positions.size() * 3);
    for (Vec3 p : mesh.positions) {
        Vec3 w = toWorld(p);
        xyz.insert(xyz.end(), {w.x, w.y, w.z});
    }
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        int a = base + static_cast<int>(mesh.indices[i]);
        int b = base + static_cast<int>(mesh.indices[i + 1]);
        int c = base + static_cast<int>(mesh.indices[i + 2]);
        // A mirroring scale turns the winding inside out; swap it back.
        if (mirrored)
            std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
}

}  // namespace wattle

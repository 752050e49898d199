#pragma once
// Building blocks for physics tests: boxes, balls and controllers in a headless world, and a
// component that writes down every physics hook it receives.
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestWorld.h"

namespace wattle::test {

// Writes "enter Name", "leave Name" and "contact Name" (the other collider's object), keeping
// the last collision whole.
class PhysicsProbe : public Component, public PhysicsListener {
public:
    std::vector<std::string> events;
    Collision last;

protected:
    void onTriggerEnter(Collider& other) override {
        events.push_back("enter " + other.object().name());
    }
    void onTriggerLeave(Collider& other) override {
        events.push_back("leave " + other.object().name());
    }
    void onFirstContact(const Collision& c) override {
        events.push_back("contact " + c.object().name());
        last = c;
    }
};

class PhysicsTest : public WorldTest {
protected:
    PhysicsWorld& physics() { return PhysicsWorld::of(*world); }

    SceneObject& box(const std::string& name, Vec3 position, Vec3 size, Quat rotation = {}) {
        SceneObject& o = world->createObject(name);
        o.setPositionAndRotation(position, rotation);
        o.add<BoxCollider>().size = size;
        return o;
    }
    SceneObject& ball(const std::string& name, Vec3 position, float radius) {
        SceneObject& o = world->createObject(name);
        o.setPosition(position);
        o.add<SphereCollider>().radius = radius;
        return o;
    }
    RigidBody& body(SceneObject& o, float mass = 1, bool gravity = true) {
        auto& rb = o.add<RigidBody>();
        rb.mass = mass;
        rb.useGravity = gravity;
        return rb;
    }
    // A ground slab whose top is at y = 0.
    SceneObject& floor(float size = 40) { return box("Floor", {0, -0.5f, 0}, {size, 1, size}); }
    CharacterController& controller(const std::string& name, Vec3 position) {
        SceneObject& o = world->createObject(name);
        o.setPosition(position);
        return o.add<CharacterController>();
    }
    // One fixed step per frame.
    void steps(int n) { frames(n, Clock::kFixedStep); }
};

}  // namespace wattle::test

/*
 * Throws a freshly created piece of gore with random forces and twists, then schedules its
 * removal.
 */
#include "game/turkeys/TurkeyGuts.h"

#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"

namespace wattle {

namespace {
constexpr float kLifetime = 3.5f;  // seconds
}

void TurkeyGuts::onCreate() {
    SceneObject& self = object();
    World& w = world();
    Random& r = w.random();
    // Draws in this order: up push, sideways push, two twists; all continuous forces.
    float up = static_cast<float>(450 + r.range(0, 250));
    // Whole numbers with the upper end left out: up is 450 to 699, side -50 to 49, each twist 10
    // to 49. Drawn even without a body, so the shared random sequence advances equally.
    float side = static_cast<float>(r.range(0, 100) - 50);
    float twistUp = static_cast<float>(r.range(10, 50));
    float twistForward = static_cast<float>(r.range(10, 50));
    if (RigidBody* body = self.get<RigidBody>()) {
        body->addForce(self.up() * up, ForceMode::Force);
        body->addForce(self.forward() * side, ForceMode::Force);
        body->addTorque(self.up() * twistUp, ForceMode::Force);
        body->addTorque(self.forward() * twistForward, ForceMode::Force);
    }
    w.destroy(self, kLifetime);
}

void TurkeyGuts::describe(TypeBuilder<TurkeyGuts>&) {}

WATTLE_COMPONENT(TurkeyGuts);

}  // namespace wattle

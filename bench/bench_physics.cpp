// Physics costs: character-controller moves over a small level, and one fixed step of a pile of
// dynamic boxes.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace wattle {
namespace {

SceneObject& addBox(World& world, Vec3 position, Vec3 size, Quat rotation = {}) {
    SceneObject& o = world.createObject("Box");
    o.setPositionAndRotation(position, rotation);
    o.add<BoxCollider>().size = size;
    return o;
}

// A 60 x 60 floor; where the walk below heads along +z (x = 12), a 25 degree ramp up to a
// platform it walks off; and 40 crates in rows.
void buildLevel(World& world) {
    addBox(world, {0, -0.5f, 0}, {60, 1, 60});
    Quat tilt = Quat::fromEuler(-25, 0, 0);  // +z turned up by 25 degrees
    Vec3 along = tilt * Vec3::forward(), up = tilt * Vec3::up();
    Vec3 foot{12, 0, -8};  // where the ramp's top face meets the floor
    addBox(world, foot + along * 4 - up * 0.5f, {6, 1, 8}, tilt);
    Vec3 top = foot + along * 8;
    addBox(world, {12, top.y / 2, top.z + 2}, {6, top.y, 4});
    for (int i = 0; i < 40; ++i)
        addBox(world, {-20.0f + 5 * (i % 8), 0.5f, -20.0f + 8 * (i / 8)}, {1.5f, 1, 1.5f},
               Quat::fromEuler(0, 13.0f * i, 0));
}

// 1,000 moves per iteration: walking a circle of 12 units around the middle, over the ramp and
// the platform and between the crates, pressed down the way the player's movement does it.
void BM_CharacterControllerMoves(benchmark::State& state) {
    Log::setStderr(false);
    World world;
    buildLevel(world);
    SceneObject& player = world.createObject("Player");
    player.setPosition({0, 1.1f, -12});
    auto& cc = player.add<CharacterController>();
    world.step(Clock::kFixedStep);
    const float dt = Clock::kFixedStep, speed = 5;

    for (auto _ : state) {
        // Every iteration walks the same 1,000 moves from the same place.
        player.setPosition({0, 1.1f, -12});
        float angle = 0, fall = 0;
        for (int i = 0; i < 1000; ++i) {
            angle += speed * dt / 12;
            fall = cc.isGrounded() ? -10.0f : fall - 9.81f * dt;
            // Head for a point a little ahead on the circle, so bumps do not carry it away.
            Vec3 target{12 * std::sin(angle + 0.3f), 0, -12 * std::cos(angle + 0.3f)};
            Vec3 to = target - player.position();
            Vec3 dir = Vec3{to.x, 0, to.z}.normalized();
            benchmark::DoNotOptimize(cc.move(dir * (speed * dt) + Vec3{0, fall * dt, 0}));
        }
    }
    state.counters["per_move"] = benchmark::Counter(
        1000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CharacterControllerMoves)->Unit(benchmark::kMillisecond);

// One Bullet step with 200 dynamic boxes resting in a heap on the floor.
void BM_FixedStep200Boxes(benchmark::State& state) {
    Log::setStderr(false);
    World world;
    addBox(world, {0, -0.5f, 0}, {60, 1, 60});
    for (int i = 0; i < 200; ++i) {
        SceneObject& o = addBox(
            world, {1.2f * (i % 10) - 6, 0.5f + 1.05f * (i / 100), 1.2f * ((i / 10) % 10) - 6},
            {1, 1, 1});
        o.add<RigidBody>();
    }
    PhysicsWorld& physics = PhysicsWorld::of(world);
    for (int i = 0; i < 100; ++i) physics.fixedStep(Clock::kFixedStep);  // settle
    for (auto _ : state) physics.fixedStep(Clock::kFixedStep);
    state.counters["bodies"] = 200;
}
BENCHMARK(BM_FixedStep200Boxes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace wattle

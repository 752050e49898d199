// Weapons' physics costs, per fixed step: 200 bullets in flight through a yard with 12 turkeys,
// and a grenade going off among 100 loose bodies.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "engine/app/StartHooks.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/Grenade.h"

namespace wattle {
namespace {

// An 80 x 80 floor with four walls, and 12 turkeys: kinematic capsules tagged "Enemy".
void buildYard(World& world) {
    auto box = [&](Vec3 at, Vec3 size, const char* tag) {
        SceneObject& o = world.createObject(tag);
        o.setTag(tag);
        o.setPosition(at);
        o.add<BoxCollider>().size = size;
    };
    box({0, -0.1f, 0}, {80, 0.2f, 80}, "Ground");
    box({0, 2, 40}, {80, 4, 0.2f}, "Wall");
    box({0, 2, -40}, {80, 4, 0.2f}, "Wall");
    box({40, 2, 0}, {0.2f, 4, 80}, "Wall");
    box({-40, 2, 0}, {0.2f, 4, 80}, "Wall");
    for (int i = 0; i < 12; ++i) {
        SceneObject& t = world.createObject("Turkey");
        float a = 6.2832f * static_cast<float>(i) / 12;
        t.setPosition({15 * std::cos(a), 0.7f, 15 * std::sin(a)});
        t.add<RigidBody>().isKinematic = true;
        SceneObject& body = world.createObject("Body", &t);
        body.setTag("Enemy");
        auto& cap = body.add<CapsuleCollider>();
        cap.radius = 0.35f;
        cap.height = 1.0f;
        cap.direction = 2;
    }
}

// The world as the program sets it up (its services, and the game's start: collision layers,
// tags), so the game's templates load as they do in play.
class Yard {
public:
    Yard() {
        Log::setStderr(false);
        TypeRegistry::instance().resetStatics();
        world.scenes().setAssetsRoot(WATTLE_ASSETS_DIR);
        installServices(world, ServiceContext{true});
        runStartHooks(world);
        buildYard(world);
        world.step(Clock::kFixedStep);
    }
    World world;
};

// Keeps 200 bullets flying: each step, those gone are fired again outwards from a ring round the
// middle, 9 cm apart, so no two start touching.
void BM_BulletsInFlight(benchmark::State& state) {
    Yard yard;
    World& w = yard.world;
    SceneObject& tpl = w.scenes().templateByName("Bullet");
    float speed = tpl.get<Bullet>()->speed * 7;
    int fired = 0;
    auto topUp = [&] {
        int live = static_cast<int>(w.findComponents<Bullet>().size());
        for (; live < 200; ++live, ++fired) {
            float a = 0.0314f * static_cast<float>(fired);
            Vec3 dir{std::cos(a), -0.01f * static_cast<float>(fired % 5), std::sin(a)};
            Vec3 from{3 * std::cos(a), 0.8f, 3 * std::sin(a)};
            SceneObject& b = w.copy(tpl, from, Quat::lookRotation(dir));
            b.get<Bullet>()->StartPos = b.position();
            b.get<RigidBody>()->setVelocity(dir.normalized() * speed);
        }
    };
    topUp();
    for (auto _ : state) {
        w.step(Clock::kFixedStep);
        state.PauseTiming();
        topUp();
        state.ResumeTiming();
    }
    state.counters["bullets fired"] = static_cast<double>(fired);
}
BENCHMARK(BM_BulletsInFlight)->Unit(benchmark::kMicrosecond);

// One grenade going off among 100 loose bodies within its 25-unit push, then the step that moves
// them all.
void BM_ExplosionAmongLooseBodies(benchmark::State& state) {
    Yard yard;
    World& w = yard.world;
    std::vector<SceneObject*> loose;
    for (int i = 0; i < 100; ++i) {
        SceneObject& o = w.createObject("Gore");
        float a = 0.7f * static_cast<float>(i), r = 2 + 0.2f * static_cast<float>(i);
        o.setPosition({r * std::cos(a), 0.5f + 0.02f * static_cast<float>(i % 7), r * std::sin(a)});
        o.add<SphereCollider>().radius = 0.2f;
        o.add<RigidBody>().mass = 2;
        loose.push_back(&o);
    }
    SceneObject& tpl = w.scenes().templateByName("Grenade");
    w.step(Clock::kFixedStep);
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t i = 0; i < loose.size(); ++i) {
            float a = 0.7f * static_cast<float>(i), r = 2 + 0.2f * static_cast<float>(i);
            loose[i]->setPosition({r * std::cos(a), 0.5f, r * std::sin(a)});
            loose[i]->get<RigidBody>()->setVelocity({});
        }
        SceneObject& g = w.copy(tpl, {0, 0.3f, 0}, {});
        g.get<RigidBody>()->isKinematic = true;
        w.step(Clock::kFixedStep);
        state.ResumeTiming();
        g.get<Grenade>()->Explode();
        w.step(Clock::kFixedStep);
    }
}
BENCHMARK(BM_ExplosionAmongLooseBodies)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace wattle

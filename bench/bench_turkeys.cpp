// Turkeys: one simulated second (60 frames of 1/60 s) of a level in which 12, 100 or 500 standard
// turkeys, made from the real template, all chase the player over the navigation mesh: physics,
// navigation, animation and the turkeys' own steps. The turkeys start 40 to 60 units from the
// player on an 120 x 120 floor, so they are still chasing when the timing ends. Time is reported
// per simulated second; divide by 60 for a frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "game/state/CollisionLayers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "game/state/GlobalVars.h"
#include "game/turkeys/TurkeyKinds.h"

namespace wattle {
namespace {

std::unique_ptr<World> chasingLevel(int turkeys, bool detection) {
    Log::setStderr(false);
    TypeRegistry::instance().resetStatics();
    auto world = std::make_unique<World>();
    World& w = *world;
    registerGameCollisionLayers(w);
    w.scenes().setAssetsRoot(WATTLE_ASSETS_DIR);
    SceneObject& ground = w.createObject("Ground");
    ground.setTag("Ground");
    ground.setPosition({0, -0.1f, 0});
    ground.add<BoxCollider>().size = {120, 0.2f, 120};
    w.createObject("Fader").setTag("Fader");
    SceneObject& player = w.createObject("Player");
    player.setTag("Player");
    player.setPosition({0, 1, -55});
    auto& body = player.add<CharacterController>();
    body.radius = 0.4f;
    body.height = 1.8f;
    body.layer = "Player";

    SceneObject& tmpl = w.scenes().templateByName("Turkey");
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(turkeys))));
    float spacing = std::min(4.0f, 100.0f / static_cast<float>(side));
    for (int i = 0; i < turkeys; ++i) {
        float x = (static_cast<float>(i % side) - side / 2.0f) * spacing;
        float z = static_cast<float>(i / side) * spacing * 0.2f - 10;
        SceneObject& t = w.copy(tmpl, {x, 0, z}, Quat::identity());
        if (!detection)
            t.findChild("Detection")->setShown(false);
    }
    for (int i = 0; i < 130; ++i) w.step(1.0f / 60);  // the idle starts run out
    for (SceneObject* o : w.findAllWithTag("Enemy")) w.sendMessage(*o, "OnCalled");
    for (int i = 0; i < 30; ++i) w.step(1.0f / 60);  // paths planned, everyone running
    return world;
}

void BM_TurkeysChasing(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    auto world = chasingLevel(n, state.range(1) != 0);
    for (auto _ : state)
        for (int f = 0; f < 60; ++f) world->step(1.0f / 60);
    int chasing = 0;
    for (SceneObject* o : world->findAllWithTag("Enemy")) chasing += o->get<EnemyAI>()->isChasing();
    state.counters["chasing"] = chasing;
}
// Second argument 0: the detection volumes hidden, which shows what their pairs with one another
// cost until collision layers keep them to the player.
BENCHMARK(BM_TurkeysChasing)
    ->ArgsProduct({{12, 100, 500}, {1, 0}})
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wattle

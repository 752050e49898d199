// Level load: each of the twelve layouts in its level scene, headless, as the game starts a
// level: the scene built and activated, its first frame (the level controller copies the layout
// and replaces the markers by turkeys and kits), and the navigation mesh baked. Target: at most
// 50 ms per layout.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/app/StartHooks.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/nav/NavigationService.h"
#include "game/state/GlobalVars.h"

namespace wattle {
namespace {

// The scene each layout is played in.
const char* const kLayoutScene[] = {"Level1", "Level3", "Level2", "Level4", "Level1", "Level3",
                                    "Level3", "Level2", "Level4", "Level4", "Level3", "Level4"};

std::unique_ptr<World> programWorld() {
    TypeRegistry::instance().resetStatics();
    auto world = std::make_unique<World>();
    world->scenes().setAssetsRoot(WATTLE_ASSETS_DIR);
    installServices(*world, ServiceContext{true});
    runStartHooks(*world);
    return world;
}

void BM_LevelLoad(benchmark::State& state) {
    Log::setStderr(false);
    const int layout = static_cast<int>(state.range(0));
    const char* scene = kLayoutScene[layout - 1];
    for (auto _ : state) {
        state.PauseTiming();
        auto world = programWorld();
        GlobalVars::LoadedLevel = layout;
        state.ResumeTiming();
        world->scenes().loadNow(scene);
        world->step(1.0f / 60);
        if (!NavigationService::of(*world).ensureMesh()) {
            state.SkipWithError("the navigation mesh did not bake");
            break;
        }
        state.PauseTiming();
        if (world->scenes().activeScene() != scene) {
            state.SkipWithError("the level did not start");
            break;
        }
        world.reset();
        state.ResumeTiming();
    }
    state.SetLabel(scene);
    Log::setStderr(true);
}
BENCHMARK(BM_LevelLoad)->DenseRange(1, 12)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wattle

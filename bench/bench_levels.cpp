// Level start: each of the twelve layouts in its level scene, headless, as the game starts a
// level.
//
// BM_LevelLoad: the scene built and activated and its first frame (the level controller copies
// the layout and replaces the markers by turkeys and kits); the navigation mesh is baked in the
// background from there, and its bake time is the counter nav_bake_ms. Target: at most 50 ms per
// layout.
//
// BM_LevelToFirstAlert: the frames a player sees from the load through the first alert, paced
// at 60 a second as a display would: one second of level, then every turkey called at once (so
// the first path is planned), then half a second of chase. The counters give the longest frame,
// the alert's frame and the median frame, in milliseconds; the alert frame should be a normal
// one.
//
// BM_TurkeyTriangles: layout 12 as it starts, every turkey in view from the player's eye: the
// triangles the turkeys cost a frame in the world pass and the sun's (at the detail the renderer
// gives them where they stand, at quality 2 in a 720-line window), against the same without the
// turkeys' levels of detail; and the content checker's estimate of the layout's costliest frame,
// whose budget is 40,000 triangles.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "engine/app/StartHooks.h"
#include "engine/core/Log.h"
#include "engine/core/Message.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/nav/NavigationService.h"
#include "engine/render/Camera.h"
#include "engine/render/DetailGroup.h"
#include "engine/render/DrawList.h"
#include "engine/render/QualitySettings.h"
#include "game/content/RenderBudget.h"
#include "game/state/GlobalVars.h"

namespace wattle {
namespace {

using Clock = std::chrono::steady_clock;

// The scene each layout is played in.
const char* const kLayoutScene[] = {"Level1", "Level3", "Level2", "Level4", "Level1", "Level3",
                                    "Level3", "Level2", "Level4", "Level4", "Level3", "Level4"};
constexpr float kFrame = 1.0f / 60;

std::unique_ptr<World> programWorld() {
    TypeRegistry::instance().resetStatics();
    auto world = std::make_unique<World>();
    world->scenes().setAssetsRoot(WATTLE_ASSETS_DIR);
    installServices(*world, ServiceContext{true});
    runStartHooks(*world);
    return world;
}

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The navigation log line's bake time, or -1 when there is none.
double loggedBakeMs() {
    for (auto it = Log::lines().rbegin(); it != Log::lines().rend(); ++it) {
        auto at = it->find(" triangles in ");
        if (it->rfind("Navigation: baked ", 0) == 0 && at != std::string::npos)
            return std::stod(it->substr(at + 14));
    }
    return -1;
}

void BM_LevelLoad(benchmark::State& state) {
    Log::setStderr(false);
    const int layout = static_cast<int>(state.range(0));
    const char* scene = kLayoutScene[layout - 1];
    double bakeMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = programWorld();
        GlobalVars::LoadedLevel = layout;
        state.ResumeTiming();
        world->scenes().loadNow(scene);
        world->step(kFrame);
        state.PauseTiming();
        if (world->scenes().activeScene() != scene) {
            state.SkipWithError("the level did not start");
            break;
        }
        if (!NavigationService::of(*world).ensureMesh()) {
            state.SkipWithError("the navigation mesh did not bake");
            break;
        }
        bakeMs = loggedBakeMs();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["nav_bake_ms"] = bakeMs;
    state.SetLabel(scene);
    Log::setStderr(true);
}
BENCHMARK(BM_LevelLoad)->DenseRange(1, 12)->Unit(benchmark::kMillisecond);

void BM_LevelToFirstAlert(benchmark::State& state) {
    Log::setStderr(false);
    const int layout = static_cast<int>(state.range(0));
    const char* scene = kLayoutScene[layout - 1];
    const MessageId called("OnCalled");
    constexpr int kBeforeAlert = 60, kAfterAlert = 30;
    std::vector<double> frames;
    double alertMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = programWorld();
        GlobalVars::LoadedLevel = layout;
        state.ResumeTiming();
        frames.clear();
        Clock::time_point next = Clock::now();
        for (int i = 0; i < kBeforeAlert + kAfterAlert; ++i) {
            Clock::time_point t0 = Clock::now();
            if (i == 0)
                world->scenes().loadNow(scene);
            if (i == kBeforeAlert)
                for (SceneObject* o : world->findAllWithTag("Enemy"))
                    world->sendMessage(*o, called);
            world->step(kFrame);
            frames.push_back(msSince(t0));
            if (i == kBeforeAlert)
                alertMs = frames.back();
            next +=
                std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(kFrame));
            std::this_thread::sleep_until(next);
        }
        state.PauseTiming();
        if (world->scenes().activeScene() != scene || !NavigationService::of(*world).hasMesh()) {
            state.SkipWithError("the level did not start, or no turkey planned a path");
            break;
        }
        world.reset();
        state.ResumeTiming();
    }
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    state.counters["longest_frame_ms"] = sorted.empty() ? 0 : sorted.back();
    state.counters["alert_frame_ms"] = alertMs;
    state.counters["median_frame_ms"] = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    state.SetLabel(scene);
    Log::setStderr(true);
}
BENCHMARK(BM_LevelToFirstAlert)->DenseRange(1, 12)->Iterations(1)->Unit(benchmark::kMillisecond);

// Triangles of the world pass and the sun's over everything gathered from `camera`, with nothing
// left out for being off screen.
long long triangles(World& world, const SceneObject* camera, Vec3 eye) {
    std::vector<DrawItem> items;
    gatherPrimitives(world, camera, nullptr, items);
    Frustum everything(Mat4::orthographic(2000, 2000, -2000, 2000));
    QualitySettings q = qualitySettings(2);
    BatchDetail view;
    view.pixelsPerUnit = 720 * q.renderScale * 0.5f / std::tan(35 * kDegToRad);
    BatchDetail sun;
    sun.perspective = false;
    sun.pixelsPerUnit = static_cast<float>(q.shadowMapSize) / 90;
    long long n = 0;
    std::vector<DrawBatch> batches;
    for (auto [pass, detail] :
         {std::pair{DrawPass::World, view}, std::pair{DrawPass::Shadow, sun}}) {
        buildBatches(items, pass, everything, eye, 1e6f, batches, detail);
        for (const DrawBatch& b : batches)
            if (b.mesh >= 0)
                n += static_cast<long long>(drawnPrimitive(b.mesh, b.detail).triangleCount()) *
                     static_cast<long long>(b.instances.size());
    }
    return n;
}

void BM_TurkeyTriangles(benchmark::State& state) {
    Log::setStderr(false);
    long long drawn = 0, full = 0, costliest = 0;
    for (auto _ : state) {
        auto world = programWorld();
        GlobalVars::LoadedLevel = 12;
        world->scenes().loadNow(kLayoutScene[11]);
        world->step(kFrame);
        Camera* camera = world->findComponent<Camera>();
        if (world->scenes().activeScene() != kLayoutScene[11] || !camera) {
            state.SkipWithError("the level did not start");
            break;
        }
        const SceneObject& eye = camera->object();
        costliest = estimateCostliestFrame(*world).triangles;
        // With the turkeys' levels of detail, then without them (the primitives' own coarser
        // meshes with distance still apply), each less the scene without turkeys.
        long long withLevels = triangles(*world, &eye, eye.position());
        std::vector<DetailGroup*> groups = world->findComponents<DetailGroup>();
        for (DetailGroup* g : groups) g->setEnabled(false);
        long long withoutLevels = triangles(*world, &eye, eye.position());
        std::vector<SceneObject*> turkeys = world->findAllWithTag("Enemy");
        for (SceneObject* t : turkeys) t->setShown(false);
        long long scenery = triangles(*world, &eye, eye.position());
        drawn = withLevels - scenery;
        full = withoutLevels - scenery;
        state.counters["turkeys"] = static_cast<double>(turkeys.size());
    }
    state.counters["turkey_triangles"] = static_cast<double>(drawn);
    state.counters["turkey_triangles_without_levels"] = static_cast<double>(full);
    state.counters["costliest_frame_triangles"] = static_cast<double>(costliest);
    Log::setStderr(true);
}
BENCHMARK(BM_TurkeyTriangles)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wattle

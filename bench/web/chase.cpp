// The chase of layout 12 as a plain program, built both natively and for WebAssembly (run in
// Node), so that `make bench-web` compares the same game loop on both targets in one run.
//
// The level is loaded and stepped for one second, every turkey is called at once (so each
// plans a path and chases), and the navigation mesh is baked before the timed frames begin:
// the timed part is the game's step alone, on one thread. Prints one line of JSON:
//   {"target": "...", "frames": N, "ms_per_frame": X, "turkeys": T}
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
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
#include "game/state/GlobalVars.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// CPU time of this thread; the WebAssembly build (WATTLE_WALL_CLOCK) runs on one thread and has
// no such clock, so its monotonic clock measures the same thing there.
double cpuMs() {
    timespec t{};
#ifdef WATTLE_WALL_CLOCK
    clock_gettime(CLOCK_MONOTONIC, &t);
#else
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
#endif
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace wattle;
    const char* assets = argc > 1 ? argv[1] : WATTLE_ASSETS_DIR;
    const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3000;
    const char* target = argc > 3 ? argv[3] : "native";

    Log::setStderr(false);
    TypeRegistry::instance().resetStatics();
    auto world = std::make_unique<World>();
    world->scenes().setAssetsRoot(assets);
    installServices(*world, ServiceContext{true});
    runStartHooks(*world);
    GlobalVars::LoadedLevel = 12;
    world->scenes().loadNow("Level4");
    for (int i = 0; i < 60; ++i) world->step(kFrame);
    if (world->scenes().activeScene() != "Level4" || !NavigationService::of(*world).ensureMesh()) {
        std::fprintf(stderr, "bench-web: layout 12 did not start or its navigation did not bake\n");
        return 1;
    }
    const MessageId called("OnCalled");
    const std::vector<SceneObject*> turkeys = world->findAllWithTag("Enemy");
    for (SceneObject* o : turkeys) world->sendMessage(*o, called);
    for (int i = 0; i < 30; ++i) world->step(kFrame);  // the first paths are planned here

    // The player is kept alive so that the chase, not a death and its reload, is what is timed.
    std::vector<Vec3> before;
    for (SceneObject* o : turkeys) before.push_back(o->position());
    const double start = cpuMs();
    for (int i = 0; i < frames; ++i) {
        GlobalVars::PlayerHealth = GlobalVars::PlayerHealthMax;
        world->step(kFrame);
    }
    const double ms = (cpuMs() - start) / frames;
    if (world->scenes().activeScene() != "Level4") {
        std::fprintf(stderr, "bench-web: the level ended during the chase\n");
        return 1;
    }
    // A turkey that moved a metre or more was chasing: the figure shows the run did what it says.
    int moved = 0;
    for (size_t i = 0; i < turkeys.size(); ++i)
        if ((turkeys[i]->position() - before[i]).length() >= 1.0f)
            ++moved;
    std::printf("{\"target\": \"%s\", \"frames\": %d, \"ms_per_frame\": %.4f, \"turkeys\": %zu, "
                "\"moved\": %d}\n",
                target, frames, ms, turkeys.size(), moved);
    return 0;
}

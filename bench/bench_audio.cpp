// The sound clips at start-up: every recipe under assets/sounds read and synthesised.
//
// BM_ClipsAtStart times what the start waits for: the bank reading every recipe and handing the
// clips to its worker threads; the counter all_ready_ms is the time until the last clip is made.
// BM_ClipsOneByOne makes the same clips one after another on the calling thread, as a start that
// synthesised them all itself would wait.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "engine/audio/SoundBank.h"
#include "engine/core/Log.h"

namespace wattle {
namespace {

namespace fs = std::filesystem;

const fs::path kSounds = fs::path(WATTLE_ASSETS_DIR) / "sounds";

void BM_ClipsAtStart(benchmark::State& state) {
    Log::setStderr(false);
    double allReady = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        SoundBank bank;
        bank.setFolder(kSounds);
        bank.loadAll();
        state.PauseTiming();
        bank.finishLoading();
        allReady +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        state.ResumeTiming();
    }
    state.counters["all_ready_ms"] = allReady / static_cast<double>(state.iterations());
    Log::setStderr(true);
}
BENCHMARK(BM_ClipsAtStart)->Unit(benchmark::kMillisecond);

void BM_ClipsOneByOne(benchmark::State& state) {
    Log::setStderr(false);
    int clips = 0;
    for (auto _ : state) {
        SoundBank bank;
        bank.setFolder(kSounds);
        clips = 0;
        for (const auto& f : fs::directory_iterator(kSounds))
            if (f.path().extension() == ".json" && bank.sound(f.path().stem().string()))
                ++clips;
    }
    state.counters["clips"] = clips;
    Log::setStderr(true);
}
BENCHMARK(BM_ClipsOneByOne)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wattle

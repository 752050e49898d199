// The host runtime's hot paths: the frame walk, template copies and named messages.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace wattle {
namespace {

// Its frame hook is empty, so stepping many of these times the walk and the call rather than any
// work done inside.
class EmptyFrame : public Component {
public:
    int calls = 0;
    static void describe(TypeBuilder<EmptyFrame>& t) {
        // The message text must stay the same as the one BM_NamedMessages makes its id from.
        t.field("calls", &EmptyFrame::calls).message("Ping", &EmptyFrame::Ping);
    }
    void Ping() { ++calls; }

protected:
    void onFrame() override {}
};
WATTLE_COMPONENT(EmptyFrame);

void BM_FrameWith10000Objects(benchmark::State& state) {
    World world;
    for (int i = 0; i < 10000; ++i) world.createObject("o").add<EmptyFrame>();
    world.step(1.0f / 60);  // start steps out of the way
    for (auto _ : state) world.step(1.0f / 60);
    state.SetLabel("target: at most 1 ms per frame");
}
BENCHMARK(BM_FrameWith10000Objects)->Unit(benchmark::kMicrosecond);

void BM_Copy50ObjectTemplate(benchmark::State& state) {
    World world;
    SceneObject& root = world.createStoredObject("root");
    root.add<EmptyFrame>();
    SceneObject* parent = &root;
    for (int i = 1; i < 50; ++i) {
        // Parts 5, 10 up to 45 hang from the root and the others from the part before, giving one
        // chain of four (1 to 4) and nine of five: 49 parts and the root.
        SceneObject& o = world.createStoredObject("part", i % 5 == 0 ? &root : parent);
        o.add<EmptyFrame>();
        parent = &o;
    }
    int n = 0;
    for (auto _ : state) {
        SceneObject& copy = world.copy(root, Vec3{1, 0, 0}, Quat::identity());
        benchmark::DoNotOptimize(&copy);
        state.PauseTiming();
        // With 1000 iterations set below, this holds once, on the last pass, before that pass's
        // own copy is given to destroy.
        if (++n % 1000 == 0)
            world.step(0);  // copies are destroyed a thousand at a time
        world.destroy(copy);
        state.ResumeTiming();
    }
    state.SetLabel("target: at most 50 us per copy");
}
BENCHMARK(BM_Copy50ObjectTemplate)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_NamedMessages(benchmark::State& state) {
    World world;
    SceneObject& o = world.createObject("receiver");
    o.add<EmptyFrame>();
    // Made once outside the loop, so building the id from text is not timed.
    MessageId ping("Ping");
    for (auto _ : state) {
        for (int i = 0; i < 1000000; ++i) world.sendMessage(o, ping);
    }
    // The factor must equal the inner loop's count, or the reported rate is wrong.
    state.SetItemsProcessed(state.iterations() * 1000000);
    state.SetLabel("target: at least 10 million per second");
}
BENCHMARK(BM_NamedMessages)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wattle

// Navigation: the bake of an arena, and the agents' frame update against DetourCrowd alone.
//
// The arena: a 100 x 100 floor with 30 boxes 2 to 6 wide and 2 to 4 high (fixed seed). Agents
// chase a target going round a circle of radius 30 at 3 units a second, each planning again once
// the target has moved 2 units from where it last aimed. BM_AgentUpdate times one frame of
// agent movement: the service's update (a DetourCrowd update plus the agents' settings brought in
// and their objects moved and turned) against a bare dtCrowd::update of the very same crowd, run
// the same way, frame by frame in turn. BM_Frame_* time whole frames with the planning included:
// the service's agents against a bare crowd given requestMoveTarget.
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavigationService.h"

namespace wattle {
namespace {

void addTriangle(NavGeometry& g, Vec3 a, Vec3 b, Vec3 c, Vec3 out) {
    if (dot(cross(b - a, c - a), out) < 0)
        std::swap(b, c);
    int base = static_cast<int>(g.xyz.size() / 3);
    for (Vec3 v : {a, b, c}) g.xyz.insert(g.xyz.end(), {v.x, v.y, v.z});
    g.indices.insert(g.indices.end(), {base, base + 1, base + 2});
}

void addQuad(NavGeometry& g, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 out) {
    addTriangle(g, a, b, c, out);
    addTriangle(g, a, c, d, out);
}

void addBox(NavGeometry& g, Vec3 lo, Vec3 hi) {
    Vec3 mid = (lo + hi) * 0.5f;
    Vec3 p[8];
    for (int i = 0; i < 8; ++i)
        p[i] = {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
    const int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (auto& f : faces) {
        Vec3 center = (p[f[0]] + p[f[2]]) * 0.5f;
        addQuad(g, p[f[0]], p[f[1]], p[f[2]], p[f[3]], center - mid);
    }
}

const NavGeometry& arena() {
    static const NavGeometry g = [] {
        NavGeometry out;
        addQuad(out, {0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}, Vec3::up());
        std::mt19937 rng(20240611);
        std::uniform_real_distribution<float> where(5, 95), wide(2, 6), tall(2, 4);
        for (int i = 0; i < 30; ++i) {
            float x = where(rng), z = where(rng), w = wide(rng), d = wide(rng), h = tall(rng);
            addBox(out, {x - w / 2, 0, z - d / 2}, {x + w / 2, h, z + d / 2});
        }
        return out;
    }();
    return g;
}

void BM_Bake(benchmark::State& state, NavPartition partition) {
    NavBakeSettings settings;  // cell 0.3, height 0.2, radius 0.5
    settings.partition = partition;
    int polygons = 0;
    for (auto _ : state) {
        NavBakeResult r = bakeNavMesh(arena(), settings);
        if (!r) {
            state.SkipWithError(r.error.c_str());
            return;
        }
        polygons = r.polygons;
        benchmark::DoNotOptimize(r.mesh.get());
    }
    state.counters["polygons"] = polygons;
}
BENCHMARK_CAPTURE(BM_Bake, Watershed, NavPartition::Watershed)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Bake, Monotone, NavPartition::Monotone)->Unit(benchmark::kMillisecond);

constexpr float kDt = 1.0f / 60;
constexpr float kRetarget = 2.0f;  // units the target moves before an agent plans again

Vec3 targetAt(int frame) {
    float a = frame * kDt * 3.0f / 30.0f;  // 3 units a second round a radius of 30
    return {50 + 30 * std::cos(a), 0, 50 + 30 * std::sin(a)};
}

// A world with the arena baked and `count` agents spread over it, all chasing the target.
struct Chase {
    std::unique_ptr<World> world;
    NavigationService* nav = nullptr;
    std::vector<NavMeshAgent*> agents;
    std::vector<Vec3> aim;
    int frame = 0;

    explicit Chase(int count) {
        Log::setStderr(false);
        world = std::make_unique<World>();
        nav = &NavigationService::of(*world);
        nav->bake(arena());
        // Grid points over the arena that lie on the mesh (not in or by a box).
        int side = static_cast<int>(std::ceil(std::sqrt(count * 1.6)));
        for (int i = 0; i < side * side && static_cast<int>(agents.size()) < count; ++i) {
            Vec3 at{5 + 90.0f * (i % side + 0.5f) / side, 0, 5 + 90.0f * (i / side + 0.5f) / side};
            Vec3 on;
            if (!nav->projectToMesh(at, on) || std::hypot(on.x - at.x, on.z - at.z) > 0.01f)
                continue;
            SceneObject& o = world->createObject("agent");
            o.setPosition(on);
            agents.push_back(&o.add<NavMeshAgent>());
        }
        aim.assign(agents.size(), Vec3{1e9f, 0, 0});
        world->step(kDt);  // places them, and sets the frame delta the updates below use
    }
    ~Chase() { Log::setStderr(true); }

    void retarget() {
        Vec3 t = targetAt(++frame);
        for (std::size_t i = 0; i < agents.size(); ++i)
            if (distance(aim[i], t) > kRetarget) {
                aim[i] = t;
                agents[i]->setDestination(t);
            }
    }
};

double secondsOf(const std::function<void()>& fn) {
    auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Two identical chases side by side, frame for frame, so a busy machine slows both alike: one
// moved by the service, the other by dtCrowd::update on the service's own crowd (its objects
// stay put). The reported time is the service's; the counters give both and the difference.
void BM_AgentUpdate(benchmark::State& state) {
    Chase ours(static_cast<int>(state.range(0)));
    Chase bare(static_cast<int>(state.range(0)));
    dtCrowd* crowd = bare.nav->crowd();
    std::vector<float> positions(bare.agents.size() * 3);
    std::vector<dtCrowdAgent*> active(static_cast<std::size_t>(crowd->getAgentCount()));
    double oursTotal = 0, bareTotal = 0;
    auto bareUpdate = [&] {
        crowd->update(kDt, nullptr);
        // Reading the positions back is the least a game does with them.
        int n = crowd->getActiveAgents(active.data(), static_cast<int>(active.size()));
        for (int i = 0; i < n; ++i)
            std::copy(active[i]->npos, active[i]->npos + 3, &positions[3 * i]);
        benchmark::DoNotOptimize(positions.data());
    };
    bool oursFirst = true;
    for (auto _ : state) {
        ours.retarget();
        bare.retarget();
        // Taking turns at going first, so neither always finds the caches as the other left them.
        double t = 0;
        if (oursFirst) {
            t = secondsOf([&] { ours.nav->afterFrameSteps(); });
            bareTotal += secondsOf(bareUpdate);
        } else {
            bareTotal += secondsOf(bareUpdate);
            t = secondsOf([&] { ours.nav->afterFrameSteps(); });
        }
        oursFirst = !oursFirst;
        oursTotal += t;
        state.SetIterationTime(t);
    }
    double frames = static_cast<double>(state.iterations());
    state.counters["agents"] = static_cast<double>(ours.agents.size());
    state.counters["service_us"] = oursTotal / frames * 1e6;
    state.counters["bare_us"] = bareTotal / frames * 1e6;
    state.counters["over_bare_%"] = (oursTotal / bareTotal - 1) * 100;
}

void BM_Frame_Service(benchmark::State& state) {
    Chase chase(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        chase.retarget();
        chase.world->step(kDt);
    }
    state.counters["agents"] = static_cast<double>(chase.agents.size());
}

// The same chase with DetourCrowd alone: its own agents, moved by requestMoveTarget.
void BM_Frame_BareCrowd(benchmark::State& state) {
    Chase chase(static_cast<int>(state.range(0)));
    dtCrowd* crowd = chase.nav->crowd();
    dtNavMeshQuery query;
    query.init(chase.nav->navMesh(), 4096);
    const float extents[3] = {2, 4, 2};
    std::vector<Vec3> aim(static_cast<std::size_t>(crowd->getAgentCount()), Vec3{1e9f, 0, 0});
    for (auto _ : state) {
        Vec3 t = targetAt(++chase.frame);
        dtPolyRef ref = 0;
        float at[3] = {t.x, t.y, t.z}, on[3];
        query.findNearestPoly(at, extents, crowd->getFilter(0), &ref, on);
        for (int i = 0; i < crowd->getAgentCount(); ++i)
            if (crowd->getAgent(i)->active && distance(aim[i], t) > kRetarget) {
                aim[i] = t;
                crowd->requestMoveTarget(i, ref, on);
            }
        crowd->update(kDt, nullptr);
    }
    state.counters["agents"] = static_cast<double>(chase.agents.size());
}

// 600 frames (10 s of play) from the same start for every variant, so each does the same work.
BENCHMARK(BM_AgentUpdate)
    ->Arg(12)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_Service)
    ->Arg(12)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_BareCrowd)
    ->Arg(12)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace wattle

// The navigation service's mesh: baking it (at once, or in the background from a level's start),
// adopting it, dropping it.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationService.h"

namespace wattle {

namespace {
constexpr int kSearchNodes = 4096;  // A* node pool of the path query
constexpr int kFirstCrowdCapacity = 64;
}  // namespace

// --- Baking ---

bool NavigationService::bakeFromScene(World& world) {
    NavGeometry geometry;
    if (source_)
        source_(world, geometry);
    return bake(geometry);
}

namespace {
double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}
}  // namespace

bool NavigationService::bake(const NavGeometry& geometry) {
    dropBackgroundBake();
    dirty_ = false;
    bakeTried_ = true;
    auto start = std::chrono::steady_clock::now();
    NavBakeResult result = bakeNavMesh(geometry, settings_);
    return finishBake(std::move(result), msSince(start), "");
}

bool NavigationService::finishBake(NavBakeResult result, double ms, const std::string& how) {
    if (!result) {
        logWarning("Navigation: no mesh: " + result.error);
        dropMesh(false);  // nothing to walk: no agent keeps a path
        return false;
    }
    char line[160];
    std::snprintf(line, sizeof line, "Navigation: baked %d polygons from %d triangles in %.1f ms",
                  result.polygons, result.triangles, ms);
    logLine(line + how);
    return adopt(std::move(result));
}

void NavigationService::bakeInBackground() {
    if (mesh_ || pending_)
        return;
    if (dirty_) {  // changed settings or source: no earlier failure stands
        dirty_ = false;
        bakeTried_ = false;
    }
    if (bakeTried_)
        return;
    auto job = std::make_unique<BackgroundBake>();
    if (source_)
        source_(world_, job->geometry);
    job->settings = settings_;
    job->frame = world_.clock().frame();
    // The worker reads only the job's own copies; the job outlives it (it is waited for before
    // it goes).
    BackgroundBake* j = job.get();
    std::packaged_task<NavBakeResult()> task([j] {
        auto start = std::chrono::steady_clock::now();
        NavBakeResult result = bakeNavMesh(j->geometry, j->settings);
        j->ms = msSince(start);
        return result;
    });
    job->result = task.get_future();
    // A thread of our own, not std::async: where no thread can be started (a browser build
    // without threads), a failed std::async waits for the task it never ran, for ever; a
    // failed std::thread throws and leaves the task unrun.
    try {
        job->worker = std::thread(std::move(task));
    } catch (const std::system_error&) {
        return;  // no thread to be had: the first need bakes, as it would without this
    }
    pending_ = std::move(job);
}

bool NavigationService::takeBackgroundBake() {
    if (!pending_)
        return false;
    std::unique_ptr<BackgroundBake> job = std::move(pending_);
    auto start = std::chrono::steady_clock::now();
    NavBakeResult result = job->result.get();
    double waited = msSince(start);
    bakeTried_ = true;
    // The mesh must be what a bake now would give: the scene or the settings may have changed
    // since (a wall shown, a bake setting set). Gathering the triangles costs a small part of a
    // bake.
    NavGeometry now;
    if (source_)
        source_(world_, now);
    if (!(now == job->geometry) || !(settings_ == job->settings)) {
        logLine("Navigation: the level changed since the background bake began; baking again");
        auto again = std::chrono::steady_clock::now();
        NavBakeResult fresh = bakeNavMesh(now, settings_);
        return finishBake(std::move(fresh), msSince(again), "");
    }
    // When it began and whether a frame had to wait for its end.
    char how[120];
    if (waited >= 0.05)
        std::snprintf(how, sizeof how,
                      ", in the background from frame %lld; the frame that needed it waited "
                      "%.1f ms",
                      static_cast<long long>(job->frame), waited);
    else
        std::snprintf(how, sizeof how, ", in the background from frame %lld, ready when needed",
                      static_cast<long long>(job->frame));
    return finishBake(std::move(result), job->ms, how);
}

void NavigationService::dropBackgroundBake() {
    pending_.reset();  // joins the worker
}

bool NavigationService::adopt(NavBakeResult result) {
    dropMesh(true);
    mesh_ = std::move(result.mesh);
    polygons_ = result.polygons;
    query_ = dtAllocNavMeshQuery();
    if (!query_ || dtStatusFailed(query_->init(mesh_.get(), kSearchNodes))) {
        logWarning("Navigation: no mesh: out of memory for the path query");
        dropMesh(false);
        return false;
    }
    int capacity = kFirstCrowdCapacity;
    while (capacity < static_cast<int>(agents_.size())) capacity *= 2;
    if (!makeCrowd(capacity)) {
        logWarning("Navigation: no mesh: out of memory for the crowd");
        dropMesh(false);
        return false;
    }
    // Agents waiting for a mesh go onto this one, and head again for where they were going.
    for (NavMeshAgent* a : agents_) {
        bool hadPath = a->hasPath_;
        Vec3 destination = a->destination_;
        a->clearPathState();
        if (place(*a) && hadPath)
            planPath(*a, destination);
    }
    return true;
}

void NavigationService::dropMesh(bool keepPaths) {
    for (NavMeshAgent* a : agents_) {
        a->crowdIndex_ = -1;
        if (!keepPaths)
            a->clearPathState();
    }
    if (crowd_)
        dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    crowdCapacity_ = 0;
    if (query_)
        dtFreeNavMeshQuery(query_);
    query_ = nullptr;
    mesh_.reset();
    polygons_ = 0;
}

bool NavigationService::ensureMesh() {
    if (dirty_) {
        dirty_ = false;
        bakeTried_ = false;
        dropBackgroundBake();
        if (mesh_)
            dropMesh(true);
    }
    if (mesh_)
        return true;
    if (pending_)
        return takeBackgroundBake();
    if (bakeTried_)
        return false;
    return bakeFromScene(world_);
}

void NavigationService::sceneUnloaded() {
    dropBackgroundBake();
    dropMesh(false);
    bakeTried_ = false;
    dirty_ = false;
    agentCreated_ = false;
}

}  // namespace wattle

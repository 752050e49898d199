#pragma once
// The navigation mesh of the scene and the crowd of path agents walking it.
//
// The mesh is the bake of the scene's static level geometry as it stands the first time an agent
// needs it in a scene (a path request, a warp, the first agent update). That bake starts early:
// at the end of the frame that created the scene's first path agent (the level start, which
// copies the layout and the turkeys in), on a worker thread, so no frame waits for it. The first
// need takes its result when the geometry and settings are still what it baked, and bakes again
// at once when not, so the mesh is the same whenever the bake ran. markDirty() bakes again at the
// next need; a scene unload drops it.
// Each frame, after the components' frame steps, one DetourCrowd update with the scaled frame
// delta moves every enabled agent (a time scale of 0 stands everything still).
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/WorldService.h"
#include "engine/nav/NavMeshBuilder.h"

class dtNavMeshQuery;
class dtCrowd;
struct dtCrowdAgentParams;

namespace wattle {

class World;
class NavMeshAgent;

class NavigationService : public WorldService {
public:
    // Fills `out` with the triangles to bake.
    using GeometrySource = std::function<void(World&, NavGeometry& out)>;

    static NavigationService& of(World& world);
    explicit NavigationService(World& world);
    ~NavigationService() override;
    NavigationService(const NavigationService&) = delete;
    NavigationService& operator=(const NavigationService&) = delete;

    const NavBakeSettings& settings() const { return settings_; }
    void setSettings(const NavBakeSettings& settings);  // bakes again at the next need
    // Where bakeFromScene reads its triangles; by default the static colliders of the scene.
    void setGeometrySource(GeometrySource source);

    // Gathers the triangles from the geometry source and bakes. False (and a log line saying
    // why) when there is nothing walkable; agents then stay off the mesh.
    bool bakeFromScene(World& world);
    // Bakes these triangles in place of the scene's.
    bool bake(const NavGeometry& geometry);
    void markDirty();
    bool hasMesh() const { return mesh_ != nullptr; }
    // Bakes now unless a mesh is there or this scene's bake already failed; a bake under way in
    // the background is waited for.
    bool ensureMesh();
    // Starts the scene's bake in the background unless a mesh is there or one is under way.
    void bakeInBackground();
    bool backgroundBakeRunning() const { return pending_ != nullptr; }

    // The mesh point under `point` (or the nearest one within 2 units); false when none.
    bool projectToMesh(Vec3 point, Vec3& onMesh);

    // A walking route over the mesh from the ground under `from` to the ground under `to` (or
    // as near to it as the mesh leads): the path's corners, the last one its end. False when
    // either point is off the mesh or no route starts.
    bool findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners);

    // For tools and benchmarks.
    const dtNavMesh* navMesh() const { return mesh_.get(); }
    dtCrowd* crowd() { return crowd_; }
    int polygonCount() const { return polygons_; }
    std::size_t agentCount() const { return agents_.size(); }

    void afterFrameSteps() override;
    void sceneUnloaded() override;

private:
    friend class NavMeshAgent;

    void registerAgent(NavMeshAgent& agent);
    void unregisterAgent(NavMeshAgent& agent);
    // Puts an enabled agent into the crowd where its object stands; false when off the mesh.
    bool place(NavMeshAgent& agent);
    void unplace(NavMeshAgent& agent);
    bool planPath(NavMeshAgent& agent, Vec3 target);
    void stop(NavMeshAgent& agent);
    void refreshCorners(const NavMeshAgent& agent);
    Vec3 velocityOf(const NavMeshAgent& agent) const;
    bool warp(NavMeshAgent& agent, Vec3 position);

    bool adopt(NavBakeResult result);
    // Logs a bake's outcome and adopts its mesh; `how` ends the log line.
    bool finishBake(NavBakeResult result, double ms, const std::string& how);
    // Takes the background bake's result (waiting for it if need be); false without one.
    bool takeBackgroundBake();
    void dropBackgroundBake();
    void agentCreated() { agentCreated_ = true; }
    // Drops mesh and crowd; `keepPaths` remembers the agents' destinations for the next mesh.
    void dropMesh(bool keepPaths);
    bool makeCrowd(int capacity);
    bool growCrowd();
    struct AgentSize {
        float radius, height, speed, acceleration;
    };
    static AgentSize sizeOf(const NavMeshAgent& agent, Vec3 worldScale);
    static void fillParams(const NavMeshAgent& agent, const AgentSize& size,
                           dtCrowdAgentParams& params);
    void syncParams(NavMeshAgent& agent);
    void applyMotion(NavMeshAgent& agent, float dt);
    // The walkable surface under a point (else the nearest within reach).
    bool findGround(const float* point, std::uint32_t& ref, float* onMesh) const;
    // An agent that left the mesh (an attack hop off a ledge, a push) is put back on the mesh's
    // nearest point within kPutBackReach, with a line, so it is never left standing where
    // nothing can reach it; false when there is none that near (NavPutBack.cpp).
    bool putBack(NavMeshAgent& agent, const float* feet, std::uint32_t& ref, float* ground);

    World& world_;
    NavBakeSettings settings_;
    GeometrySource source_;
    NavMeshPtr mesh_;
    int polygons_ = 0;
    dtNavMeshQuery* query_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    int crowdCapacity_ = 0;
    bool bakeTried_ = false;  // this scene's bake ran (and failed if there is no mesh)
    bool dirty_ = false;
    bool agentCreated_ = false;  // since the last frame's end
    struct BackgroundBake {
        NavGeometry geometry;  // what it bakes, to compare with the scene's when it is taken
        NavBakeSettings settings;
        std::int64_t frame = 0;
        std::future<NavBakeResult> result;
        double ms = 0;  // the bake's own time, written by the worker before the result is ready
        std::thread worker;
        ~BackgroundBake() {
            if (worker.joinable())
                worker.join();  // the worker reads the job: it must be done before the job goes
        }
    };
    std::unique_ptr<BackgroundBake> pending_;
    std::vector<NavMeshAgent*> agents_;  // enabled agents, in the order they were enabled
    std::vector<std::uint32_t> pathBuffer_;
    std::uint64_t stamp_ = 1;  // counts crowd updates; agents' cached corners carry it
};

}  // namespace wattle

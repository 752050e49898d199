#include "engine/nav/NavigationService.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/StaticGeometry.h"

namespace wattle {

static_assert(sizeof(dtPolyRef) == sizeof(std::uint32_t), "32-bit polygon references expected");

namespace {

constexpr int kMaxSearchPath = 1024;  // polygons one path search may return
// DetourCrowd's corridors hold 256 polygons and need one spare; longer paths are cut there and
// the crowd plans the rest when the agent nears the cut.
constexpr int kCorridorPolys = 255;
constexpr int kMaxCorners = 256;
// How far around a point the mesh is looked for (world units): 2 to each side, from 4 below to 1
// above. A surface up to kAboveTolerance above the point still counts as the ground under it
// (the mesh floats a voxel or so over the geometry).
constexpr float kReach = 2.0f;
constexpr float kBelow = 4.0f;
constexpr float kAbove = 1.0f;
constexpr float kAboveTolerance = 0.5f;
constexpr int kMaxGroundCandidates = 128;

void toArray(Vec3 v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
Vec3 toVec(const float* v) {
    return {v[0], v[1], v[2]};
}

}  // namespace

NavigationService& NavigationService::of(World& world) {
    if (auto* s = world.service<NavigationService>())
        return *s;
    return world.addService(std::make_unique<NavigationService>(world));
}

NavigationService::NavigationService(World& world)
    : world_(world),
      source_([](World& w, NavGeometry& g) { collectStaticTriangles(w, g.xyz, g.indices); }) {
    pathBuffer_.resize(kMaxSearchPath);
}

NavigationService::~NavigationService() {
    for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
    dropBackgroundBake();
    dropMesh(false);
}

void NavigationService::setSettings(const NavBakeSettings& settings) {
    settings_ = settings;
    markDirty();
}

void NavigationService::setGeometrySource(GeometrySource source) {
    source_ = std::move(source);
    markDirty();
}

void NavigationService::markDirty() {
    dirty_ = true;
}

// --- The crowd ---

bool NavigationService::makeCrowd(int capacity) {
    dtCrowd* crowd = dtAllocCrowd();
    // The crowd's own placement box is twice this radius across; keep it near the agents' size.
    float maxRadius = std::max(1.0f, settings_.agentRadius * 2);
    if (!crowd || !crowd->init(capacity, maxRadius, mesh_.get())) {
        dtFreeCrowd(crowd);
        return false;
    }
    // Medium-quality velocity sampling: smooth passing in crowds at a fraction of the cost of
    // DetourCrowd's default (finer) setting.
    dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 2;
    crowd->setObstacleAvoidanceParams(0, &avoid);
    if (crowd_)
        dtFreeCrowd(crowd_);
    crowd_ = crowd;
    crowdCapacity_ = capacity;
    return true;
}

// A full crowd is rebuilt twice as large; the agents keep their places, paths and speeds.
bool NavigationService::growCrowd() {
    dtCrowd* old = crowd_;
    crowd_ = nullptr;  // makeCrowd would free it
    int oldCapacity = crowdCapacity_;
    if (!makeCrowd(oldCapacity * 2)) {
        crowd_ = old;
        crowdCapacity_ = oldCapacity;
        return false;
    }
    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ < 0)
            continue;
        const dtCrowdAgent* from = old->getAgent(a->crowdIndex_);
        int idx = crowd_->addAgent(from->npos, &from->params);
        dtCrowdAgent* to = crowd_->getEditableAgent(idx);
        switch (from->targetState) {
            case DT_CROWDAGENT_TARGET_VALID:
                to->corridor.setCorridor(from->corridor.getTarget(), from->corridor.getPath(),
                                         from->corridor.getPathCount());
                to->targetState = DT_CROWDAGENT_TARGET_VALID;
                to->targetRef = from->targetRef;
                dtVcopy(to->targetPos, from->targetPos);
                to->targetReplanTime = from->targetReplanTime;
                break;
            case DT_CROWDAGENT_TARGET_VELOCITY:
                crowd_->requestMoveVelocity(idx, from->targetPos);
                break;
            case DT_CROWDAGENT_TARGET_NONE:
            case DT_CROWDAGENT_TARGET_FAILED:
                break;
            default:  // a search under way in the old crowd's queue: start it again
                crowd_->requestMoveTarget(idx, from->targetRef, from->targetPos);
                break;
        }
        dtVcopy(to->vel, from->vel);
        dtVcopy(to->dvel, from->dvel);
        dtVcopy(to->nvel, from->nvel);
        to->desiredSpeed = from->desiredSpeed;
        a->crowdIndex_ = idx;
        a->cornersStamp_ = 0;
    }
    dtFreeCrowd(old);
    return true;
}

NavigationService::AgentSize NavigationService::sizeOf(const NavMeshAgent& agent, Vec3 scale) {
    AgentSize z;
    z.radius = std::max(0.0f, agent.radius * std::max(std::fabs(scale.x), std::fabs(scale.z)));
    z.height = std::max(1e-3f, agent.height * std::fabs(scale.y));
    z.acceleration = std::max(0.0f, agent.acceleration);
    z.speed = std::max(0.0f, agent.speed);
    // Brake so as to halt at the stopping distance: v^2 = 2 a d.
    if (agent.stoppingDistance > 0 && agent.hasPath_) {
        float left = agent.remainingDistance() - agent.stoppingDistance;
        float brake = left <= 0 ? 0 : std::sqrt(2 * z.acceleration * left);
        z.speed = std::min(z.speed, brake);
    }
    return z;
}

void NavigationService::fillParams(const NavMeshAgent& agent, const AgentSize& z,
                                   dtCrowdAgentParams& p) {
    std::memset(&p, 0, sizeof(p));
    p.radius = z.radius;
    p.height = z.height;
    p.maxAcceleration = z.acceleration;
    p.maxSpeed = z.speed;
    float reach = std::max(z.radius, 0.05f);
    p.collisionQueryRange = reach * 12;    // neighbours and walls this near are avoided
    p.pathOptimizationRange = reach * 30;  // shortcuts are looked for this far ahead
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = const_cast<NavMeshAgent*>(&agent);
}

// Brings changed settings (or a changed scale) into the crowd; the common case changes nothing.
void NavigationService::syncParams(NavMeshAgent& agent) {
    Vec3 scale = agent.object().worldScale();
    agent.lift_ = agent.baseOffset * std::fabs(scale.y);
    AgentSize z = sizeOf(agent, scale);
    const dtCrowdAgentParams& now = crowd_->getAgent(agent.crowdIndex_)->params;
    if (now.radius == z.radius && now.height == z.height && now.maxSpeed == z.speed &&
        now.maxAcceleration == z.acceleration)
        return;
    dtCrowdAgentParams params;
    fillParams(agent, z, params);
    crowd_->updateAgentParameters(agent.crowdIndex_, &params);
}

// --- Agents ---

void NavigationService::registerAgent(NavMeshAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end())
        agents_.push_back(&agent);
    // Onto a mesh that is already there at once; otherwise at the first need.
    if (mesh_ && !dirty_)
        place(agent);
}

void NavigationService::unregisterAgent(NavMeshAgent& agent) {
    unplace(agent);
    agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
}

bool NavigationService::place(NavMeshAgent& agent) {
    if (agent.crowdIndex_ >= 0)
        return true;
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end())
        return false;  // not enabled
    if (!ensureMesh() || !crowd_)
        return false;
    SceneObject& o = agent.object();
    Vec3 feet = o.position() - Vec3{0, agent.baseOffset * std::fabs(o.worldScale().y), 0};
    float at[3], ground[3];
    toArray(feet, at);
    dtPolyRef ref = 0;
    if (!findGround(at, ref, ground))
        return false;
    dtCrowdAgentParams params;
    fillParams(agent, sizeOf(agent, o.worldScale()), params);
    int idx = crowd_->addAgent(ground, &params);
    if (idx < 0 && growCrowd())
        idx = crowd_->addAgent(ground, &params);
    if (idx < 0)
        return false;
    if (crowd_->getAgent(idx)->state == DT_CROWDAGENT_STATE_INVALID) {
        crowd_->removeAgent(idx);
        return false;
    }
    agent.crowdIndex_ = idx;
    agent.cornersStamp_ = 0;
    return true;
}

void NavigationService::unplace(NavMeshAgent& agent) {
    if (agent.crowdIndex_ >= 0 && crowd_)
        crowd_->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
    agent.cornersStamp_ = 0;
}

bool NavigationService::findGround(const float* p, std::uint32_t& ref, float* onMesh) const {
    if (!query_ || !crowd_)
        return false;
    const dtQueryFilter* filter = crowd_->getFilter(0);
    const float center[3] = {p[0], p[1] + (kAbove - kBelow) / 2, p[2]};
    const float extents[3] = {kReach, (kAbove + kBelow) / 2, kReach};
    dtPolyRef polys[kMaxGroundCandidates];
    int n = 0;
    query_->queryPolygons(center, extents, filter, polys, &n, kMaxGroundCandidates);
    // The highest surface straight under the point wins; failing that, the nearest one.
    dtPolyRef under = 0, nearest = 0;
    float underY = -1e30f, nearestD = 1e30f;
    float underPt[3] = {}, nearestPt[3] = {};
    for (int i = 0; i < n; ++i) {
        float c[3];
        bool over = false;
        if (dtStatusFailed(query_->closestPointOnPoly(polys[i], p, c, &over)))
            continue;
        if (over && c[1] <= p[1] + kAboveTolerance && c[1] > underY) {
            under = polys[i];
            underY = c[1];
            dtVcopy(underPt, c);
        }
        float d = dtVdistSqr(c, p);
        if (d < nearestD) {
            nearest = polys[i];
            nearestD = d;
            dtVcopy(nearestPt, c);
        }
    }
    if (under) {
        ref = under;
        dtVcopy(onMesh, underPt);
        return true;
    }
    if (nearest) {
        ref = nearest;
        dtVcopy(onMesh, nearestPt);
        return true;
    }
    return false;
}

bool NavigationService::projectToMesh(Vec3 point, Vec3& onMesh) {
    if (!ensureMesh())
        return false;
    float p[3], out[3];
    toArray(point, p);
    dtPolyRef ref = 0;
    if (!findGround(p, ref, out))
        return false;
    onMesh = toVec(out);
    return true;
}

bool NavigationService::findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) {
    corners.clear();
    if (!ensureMesh() || !crowd_)
        return false;
    float a[3], b[3], start[3], end[3];
    toArray(from, a);
    toArray(to, b);
    dtPolyRef startRef = 0, endRef = 0;
    if (!findGround(a, startRef, start) || !findGround(b, endRef, end))
        return false;
    const dtQueryFilter* filter = crowd_->getFilter(0);
    dtPolyRef* path = pathBuffer_.data();
    int n = 0;
    dtStatus status =
        query_->findPath(startRef, endRef, start, end, filter, path, &n, kMaxSearchPath);
    if (dtStatusFailed(status) || n == 0)
        return false;
    float goal[3];
    dtVcopy(goal, end);
    if (path[n - 1] != endRef)  // as near as can be walked
        query_->closestPointOnPoly(path[n - 1], end, goal, nullptr);
    float points[kMaxCorners * 3];
    int count = 0;
    query_->findStraightPath(start, goal, path, n, points, nullptr, nullptr, &count, kMaxCorners);
    for (int i = 0; i < count; ++i) corners.push_back(toVec(points + 3 * i));
    return !corners.empty();
}

bool NavigationService::planPath(NavMeshAgent& agent, Vec3 target) {
    agent.cornersStamp_ = 0;
    if (!place(agent)) {
        agent.clearPathState();
        return false;
    }
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
    float want[3], end[3];
    toArray(target, want);
    dtPolyRef endRef = 0;
    if (!findGround(want, endRef, end)) {
        stop(agent);
        return false;
    }
    const dtQueryFilter* filter = crowd_->getFilter(0);
    dtPolyRef* path = pathBuffer_.data();
    int n = 0;
    dtStatus status = query_->findPath(ag->corridor.getFirstPoly(), endRef, ag->npos, end, filter,
                                       path, &n, kMaxSearchPath);
    if (dtStatusFailed(status) || n == 0) {
        stop(agent);
        return false;
    }
    bool reached = path[n - 1] == endRef;
    float goal[3];
    dtVcopy(goal, end);
    if (!reached)  // as near as can be walked: the closest point of the last polygon
        query_->closestPointOnPoly(path[n - 1], end, goal, nullptr);
    int keep = std::min(n, kCorridorPolys);
    float corridorEnd[3];
    dtVcopy(corridorEnd, goal);
    if (keep < n)
        query_->closestPointOnPoly(path[keep - 1], goal, corridorEnd, nullptr);

    // The path is handed to the agent's corridor directly, as the crowd does with the paths it
    // finds itself, so the status is known at once rather than some updates later.
    ag->corridor.setCorridor(corridorEnd, path, keep);
    ag->boundary.reset();
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    ag->targetRef = path[n - 1];
    dtVcopy(ag->targetPos, goal);
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0;
    ag->partial = !reached;
    agent.hasPath_ = true;
    agent.status_ = reached ? NavPathStatus::Complete : NavPathStatus::Partial;
    return true;
}

void NavigationService::stop(NavMeshAgent& agent) {
    agent.clearPathState();
    if (agent.crowdIndex_ >= 0 && crowd_) {
        // A zero velocity request, not a reset: a reset target keeps the last steering velocity.
        const float zero[3] = {0, 0, 0};
        crowd_->requestMoveVelocity(agent.crowdIndex_, zero);
    }
}

bool NavigationService::warp(NavMeshAgent& agent, Vec3 position) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end() || !ensureMesh())
        return false;
    float p[3], ground[3];
    toArray(position, p);
    dtPolyRef ref = 0;
    if (!findGround(p, ref, ground))
        return false;
    bool hadPath = agent.hasPath_;
    Vec3 destination = agent.destination_;
    unplace(agent);
    SceneObject& o = agent.object();
    o.setPosition(toVec(ground) + Vec3{0, agent.baseOffset * std::fabs(o.worldScale().y), 0});
    if (!place(agent))
        return false;
    if (hadPath)
        planPath(agent, destination);
    return true;
}

void NavigationService::refreshCorners(const NavMeshAgent& agent) {
    if (agent.cornersStamp_ == stamp_)
        return;
    agent.cornersStamp_ = stamp_;
    agent.corners_.clear();
    agent.remaining_ = 0;
    if (!agent.hasPath_ || agent.crowdIndex_ < 0 || !crowd_)
        return;
    const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
    float points[kMaxCorners * 3];
    int n = 0;
    query_->findStraightPath(ag->corridor.getPos(), ag->corridor.getTarget(),
                             ag->corridor.getPath(), ag->corridor.getPathCount(), points, nullptr,
                             nullptr, &n, kMaxCorners);
    agent.corners_.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        agent.corners_.push_back(toVec(points + 3 * i));
        if (i > 0)
            agent.remaining_ += dtVdist(points + 3 * (i - 1), points + 3 * i);
    }
}

Vec3 NavigationService::velocityOf(const NavMeshAgent& agent) const {
    if (agent.crowdIndex_ < 0 || !crowd_)
        return {};
    return toVec(crowd_->getAgent(agent.crowdIndex_)->vel);
}

// --- The frame ---

void NavigationService::afterFrameSteps() {
    bool waiting = dirty_;
    for (NavMeshAgent* a : agents_) waiting = waiting || a->crowdIndex_ < 0;
    // The frame that made the first agents (a level start) has its level in place: bake it
    // while the level plays, unless an agent needs the mesh right now.
    if (agentCreated_ && !(waiting && !agents_.empty()))
        bakeInBackground();
    agentCreated_ = false;
    if (agents_.empty())
        return;
    if (waiting && ensureMesh())
        for (NavMeshAgent* a : agents_) place(*a);
    float dt = world_.clock().frameDelta();
    if (!crowd_ || dt <= 0)
        return;

    for (NavMeshAgent* a : agents_)
        if (a->crowdIndex_ >= 0)
            syncParams(*a);
    crowd_->update(dt, nullptr);
    ++stamp_;
    for (NavMeshAgent* a : agents_)
        if (a->crowdIndex_ >= 0)
            applyMotion(*a, dt);
}

void NavigationService::applyMotion(NavMeshAgent& agent, float dt) {
    const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
    SceneObject& o = agent.object();
    Vec3 at{ag->npos[0], ag->npos[1] + agent.lift_, ag->npos[2]};
    if ((o.position() - at).lengthSquared() > 1e-12f)
        o.setPosition(at);

    // Turn the object about the vertical towards its motion, at most angularSpeed per second.
    float vx = ag->vel[0], vz = ag->vel[2];
    if (agent.angularSpeed <= 0 || vx * vx + vz * vz < 1e-4f)
        return;
    Quat rotation = o.rotation();
    Vec3 f = rotation * Vec3::forward();
    float fl = std::sqrt(f.x * f.x + f.z * f.z);
    if (fl < 1e-4f)
        return;  // looking straight up or down: no heading to turn
    // Cosine and sine of the angle from the heading to the motion, about +y (a turn from +z
    // towards +x).
    float norm = 1 / (fl * std::sqrt(vx * vx + vz * vz));
    float c = (f.x * vx + f.z * vz) * norm, s = (f.z * vx - f.x * vz) * norm;
    if (c > 0 && s * s < 1e-10f)  // already facing the motion
        return;
    float most = agent.angularSpeed * dt * kDegToRad;  // this frame's turn, radians
    if (most != agent.turnStep_) {
        agent.turnStep_ = most;
        agent.turnStepCos_ = most >= kPi ? -1 : std::cos(most);
    }
    Quat yaw;
    if (c >= agent.turnStepCos_ && c > -0.999f) {
        // Within this frame's turn: face the motion, by the half-angle formulas.
        float ch = std::sqrt((1 + c) * 0.5f);
        yaw = {0, s / (2 * ch), 0, ch};
    } else {
        float t = std::copysign(std::min(most, kPi), s);
        yaw = {0, std::sin(t / 2), 0, std::cos(t / 2)};
    }
    o.setRotation(yaw * rotation);
}

namespace {
const bool installed = registerServiceInstaller(
    30, "navigation", [](World& w, const ServiceContext&) { NavigationService::of(w); });
}

}  // namespace wattle

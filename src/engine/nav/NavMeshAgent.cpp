/*
 * The component side of an agent that follows paths over the navigation mesh. Planning, placing
 * and warping are handed to the world's NavigationService, while the agent keeps its settings and
 * a local copy of the path's state. It is registered with the service on activation and taken off
 * on deactivation. Calls that need the service go through of(); getters and clean-up use service()
 * and cope with null.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/nav/NavigationService.h"

namespace wattle {

WATTLE_COMPONENT(NavMeshAgent);

// Only the settings are described. The path state is left out, as each activation clears it.
void NavMeshAgent::describe(TypeBuilder<NavMeshAgent>& t) {
    t.field("speed", &NavMeshAgent::speed);
    t.field("acceleration", &NavMeshAgent::acceleration);
    t.field("angularSpeed", &NavMeshAgent::angularSpeed);
    t.field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    t.field("radius", &NavMeshAgent::radius);
    t.field("height", &NavMeshAgent::height);
    t.field("baseOffset", &NavMeshAgent::baseOffset);
}

// Only announces the agent; registering waits for onActivate.
void NavMeshAgent::onCreate() {
    NavigationService::of(world()).agentCreated();
}

void NavMeshAgent::onActivate() {
    clearPathState();
    NavigationService::of(world()).registerAgent(*this);
}

void NavMeshAgent::onDeactivate() {
    // No service to add while the world is being torn down.
    if (auto* nav = world().service<NavigationService>())
        nav->unregisterAgent(*this);
    // Reset even when there was no service to unregister from, so no old index outlives the
    // deactivation.
    crowdIndex_ = -1;
    clearPathState();
}

// Leaves destination_ alone: only what was derived from a plan is dropped.
void NavMeshAgent::clearPathState() {
    hasPath_ = false;
    status_ = NavPathStatus::Invalid;
    cornersStamp_ = 0;
    corners_.clear();
    remaining_ = 0;
}

bool NavMeshAgent::setDestination(Vec3 target) {
    // Stored before the check, so the target is remembered even when the call is refused.
    destination_ = target;
    if (!isActiveAndEnabled()) {
        logWarning("NavMeshAgent on '" + object().name() +
                   "': setDestination on an agent that is not enabled");
        // A refused call also ends any earlier path.
        clearPathState();
        return false;
    }
    return NavigationService::of(world()).planPath(*this, target);
}

void NavMeshAgent::resetPath() {
    if (auto* nav = world().service<NavigationService>())
        nav->stop(*this);
    else
        clearPathState();
}

float NavMeshAgent::remainingDistance() const {
    // Zero also means "no path", so it does not by itself show that the agent has arrived.
    if (!hasPath_)
        return 0;
    // The distance is brought up to date on demand; without a service the last known value is
    // returned.
    if (auto* nav = world().service<NavigationService>())
        nav->refreshCorners(*this);
    return remaining_;
}

std::vector<Vec3> NavMeshAgent::pathCorners() const {
    if (!hasPath_)
        return {};
    if (auto* nav = world().service<NavigationService>())
        nav->refreshCorners(*this);
    // Returned by value, so the caller's list stays as it was when the path changes.
    return corners_;
}

Vec3 NavMeshAgent::velocity() const {
    auto* nav = world().service<NavigationService>();
    return nav ? nav->velocityOf(*this) : Vec3{};
}

// Not const, unlike the getters above: the answer comes from place(), which is handed the agent
// itself.
bool NavMeshAgent::isOnNavMesh() {
    if (!isActiveAndEnabled())
        return false;
    return NavigationService::of(world()).place(*this);
}

bool NavMeshAgent::warp(Vec3 position) {
    // Refused without a log line, unlike setDestination, so the caller has to look at the result.
    if (!isActiveAndEnabled())
        return false;
    return NavigationService::of(world()).warp(*this, position);
}

}  // namespace wattle

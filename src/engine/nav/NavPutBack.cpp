// Agents found off the navigation mesh, put back on it.
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationService.h"

namespace wattle {

namespace {
// From this far off (units, every way) an agent is put back; further off, it waits.
constexpr float kPutBackReach = 12.0f;
}  // namespace

bool NavigationService::putBack(NavMeshAgent& agent, const float* feet, std::uint32_t& ref,
                                float* ground) {
    if (!query_ || !crowd_)
        return false;
    const float extents[3] = {kPutBackReach, kPutBackReach, kPutBackReach};
    dtPolyRef found = 0;
    if (dtStatusFailed(
            query_->findNearestPoly(feet, extents, crowd_->getFilter(0), &found, ground)) ||
        !found)
        return false;
    ref = found;
    SceneObject& o = agent.object();
    char line[160];
    std::snprintf(line, sizeof line,
                  "\": off the navigation mesh at (%.1f, %.1f, %.1f); put back at (%.1f, %.1f, "
                  "%.1f)",
                  feet[0], feet[1], feet[2], ground[0], ground[1], ground[2]);
    logLine("Navigation: agent \"" + o.name() + line);
    o.setPosition(Vec3{ground[0], ground[1], ground[2]} +
                  Vec3{0, agent.baseOffset * std::fabs(o.worldScale().y), 0});
    return true;
}

}  // namespace wattle

#include "game/flow/FallGuard.h"

#include <cstdio>
#include <memory>
#include <string>

#include "engine/app/StartHooks.h"
#include "engine/console/StateDump.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/state/GlobalVars.h"

namespace wattle {

namespace {
std::string where(Vec3 p) {
    char text[80];
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
    return text;
}
}  // namespace

void FallGuard::afterFrameSteps() {
    SceneObject* player = findPlayer(world_);
    if (!player)
        return;
    if (player_.get() != player) {
        player_ = player->ref();
        start_ = player->position();
        return;
    }
    // With a start at height 2 the floor is 2 - 40 = -38.
    const float floor = start_.y - kFallDepth;
    if (player->position().y < floor) {
        logLine("The player fell out of the level at " + where(player->position()) +
                "; put back where the level started");
        player->setPosition(start_);
    }
    for (SceneObject* t : world_.findAllWithTag("Enemy")) {
        // A turkey already waiting to be destroyed is skipped, or it would come off the count
        // twice.
        if (!t->get<NavMeshAgent>() || t->destroyPending() || t->position().y >= floor)
            continue;
        logLine("Turkey \"" + t->name() + "\" fell out of the level at " + where(t->position()) +
                "; counted off");
        GlobalVars::Turkeys -= 1;
        world_.destroy(*t);
    }
}

namespace {
const bool registered = registerStartHook("fall guard", [](World& world) {
    if (!world.service<FallGuard>())
        world.addService(std::make_unique<FallGuard>(world));
});
}  // namespace

}  // namespace wattle

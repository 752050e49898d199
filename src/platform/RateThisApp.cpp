#include "platform/RateThisApp.h"

#include "engine/core/World.h"

namespace wattle {

RateThisApp& RateThisApp::of(World& world) {
    if (auto* s = world.service<RateThisApp>())
        return *s;
    return world.addService(platformRateThisApp());
}

}  // namespace wattle

/*
 * Finds the world's display settings, adding a default set when the world has none yet.
 */
#include "engine/app/DisplaySettings.h"

#include <memory>

#include "engine/core/World.h"

namespace wattle {

DisplaySettings& DisplaySettings::of(World& world) {
    if (auto* s = world.service<DisplaySettings>())
        return *s;
    return world.addService(std::make_unique<DisplaySettings>());
}

}  // namespace wattle

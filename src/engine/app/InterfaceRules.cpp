#include "engine/app/InterfaceRules.h"

#include <memory>

#include "engine/core/World.h"

namespace wattle {

InterfaceRules& InterfaceRules::of(World& world) {
    if (auto* r = world.service<InterfaceRules>())
        return *r;
    return world.addService(std::make_unique<InterfaceRules>());
}

}  // namespace wattle

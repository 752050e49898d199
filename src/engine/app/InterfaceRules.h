#pragma once
// What the game decides for the interface, set by the game's wiring for its world. An empty rule
// means no: the pointer stays the game's, the console holds nothing still.
#include <functional>

#include "engine/core/WorldService.h"

namespace wattle {

class World;

class InterfaceRules : public WorldService {
public:
    // The world's rules, made (empty) on first use.
    static InterfaceRules& of(World& world);

    // Whether the pointer should be free for the interface now (a menu or panel wants it).
    std::function<bool()> wantsPointer;
    // Whether the game holds still while the console is down (time scale 0, the game's own
    // scale back when it closes; commands typed run at the game's scale).
    std::function<bool(World&)> consoleHoldsTime;
};

}  // namespace wattle

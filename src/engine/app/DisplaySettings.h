#pragma once
// What the player asked of the window: full screen and vertical sync. The game sets these; a
// windowed run's backend reads them every frame and follows a change, a headless run just keeps
// them (so scripts and tests can read back what was chosen).
#include "engine/core/WorldService.h"

namespace wattle {

class World;

class DisplaySettings : public WorldService {
public:
    // The world's settings, made on first use.
    static DisplaySettings& of(World& world);

    bool fullscreen = false;  // desktop-sized, borderless
    bool vsync = true;        // wait for the display's refresh before each swap
};

}  // namespace wattle

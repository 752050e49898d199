#pragma once
// Drawing that goes over the finished 3D picture (the interface): callbacks run in the order they
// were added, each frame, beside the rest of the frame's CPU work (they may read the world), and
// each returns its GL work, which runs later on the window's framebuffer with depth off and
// alpha blending on, and must not reach into the world (the next frame may be stepping by then).
#include <functional>
#include <vector>

#include "engine/core/WorldService.h"

namespace wattle {

class World;

class RenderOverlays : public WorldService {
public:
    using GlWork = std::function<void()>;                       // empty: nothing to draw
    using Draw = std::function<GlWork(int width, int height)>;  // drawable size in pixels

    static RenderOverlays& of(World& world);
    int add(Draw draw);  // returns an id for remove()
    void remove(int id);
    std::vector<GlWork> prepareAll(int width, int height) const;

private:
    std::vector<std::pair<int, Draw>> draws_;
    int nextId_ = 1;
};

}  // namespace wattle

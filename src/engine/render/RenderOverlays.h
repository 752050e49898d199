#pragma once
// Drawing that goes over the finished 3D picture (the interface): callbacks run in the order they
// were added, each frame, on the window's framebuffer with depth off and alpha blending on.
#include <functional>
#include <vector>

#include "engine/core/WorldService.h"

namespace wattle {

class World;

class RenderOverlays : public WorldService {
public:
    using Draw = std::function<void(int width, int height)>;  // drawable size in pixels

    static RenderOverlays& of(World& world);
    int add(Draw draw);  // returns an id for remove()
    void remove(int id);
    void drawAll(int width, int height) const;

private:
    std::vector<std::pair<int, Draw>> draws_;
    int nextId_ = 1;
};

}  // namespace wattle

#pragma once
// Drawing that goes over the finished 3D picture (the interface): callbacks run in the order they
// were added, each frame, beside the rest of the frame's CPU work (they may read the world), and
// each returns its GL work, which runs later on the window's framebuffer with depth off and
// alpha blending on, and must not reach into the world (the next frame may be stepping by then).
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/WorldService.h"

namespace wattle {

class World;

class RenderOverlays : public WorldService {
public:
    using GlWork = std::function<void()>;  // empty: nothing to draw
    // An overlay's drawing, and a colour it leaves to the renderer to mix into the 3D picture
    // (alpha: how much; 0 for none): one it would otherwise blend over the whole window last, and
    // has mixed into its own drawing's colours already. Only the first overlay may hand one over
    // (`foldWash`): nothing but the picture is drawn before it.
    struct Overlay {
        GlWork draw;
        Color wash{0, 0, 0, 0};
    };
    // Drawable size in pixels.
    using Draw = std::function<Overlay(int width, int height, bool foldWash)>;
    struct Prepared {
        std::vector<GlWork> work;
        Color wash{0, 0, 0, 0};
    };

    static RenderOverlays& of(World& world);
    int add(Draw draw);  // returns an id for remove()
    void remove(int id);
    Prepared prepareAll(int width, int height) const;

private:
    std::vector<std::pair<int, Draw>> draws_;
    int nextId_ = 1;
};

}  // namespace wattle

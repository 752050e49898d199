#include "engine/render/RenderOverlays.h"

#include <memory>

#include "engine/core/World.h"

namespace wattle {

RenderOverlays& RenderOverlays::of(World& world) {
    if (auto* o = world.service<RenderOverlays>())
        return *o;
    return world.addService(std::make_unique<RenderOverlays>());
}

int RenderOverlays::add(Draw draw) {
    draws_.emplace_back(nextId_, std::move(draw));
    // Ids count up from 1 and are not reused, so a stale id removes nothing.
    return nextId_++;
}

void RenderOverlays::remove(int id) {
    std::erase_if(draws_, [id](const auto& d) { return d.first == id; });
}

RenderOverlays::Prepared RenderOverlays::prepareAll(int width, int height) const {
    // A callback may add or remove others; walk a copy.
    auto copy = draws_;
    Prepared out;
    bool first = true;
    for (const auto& [id, draw] : copy) {
        Overlay o = draw(width, height, first);
        if (first && o.wash.a > 0)
            out.wash = o.wash;
        first = false;
        if (o.draw)
            out.work.push_back(std::move(o.draw));
    }
    return out;
}

}  // namespace wattle

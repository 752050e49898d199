/*
 * Remembers where the projectile was created and redraws a two-point line behind it on each frame.
 */
#include "game/weapons/TracerTrail.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/LineRenderer.h"

namespace wattle {

void TracerTrail::onCreate() {
    start_ = object().position();
    if (LineRenderer* line = object().get<LineRenderer>())
        line->points.clear();
}

void TracerTrail::onFrame() {
    LineRenderer* line = object().get<LineRenderer>();
    if (!line)
        return;
    Vec3 head = object().position();
    Vec3 way = head - start_;
    float travelled = way.length();
    // With a Clearance of zero or more, this also keeps the division below from dividing by zero.
    if (travelled <= Clearance) {
        line->points.clear();
        return;
    }
    Vec3 dir = way / travelled;
    // With the defaults, 3 units travelled give a tail at 1.5, and 10 units one at 7.5.
    float tail = std::max(Clearance, travelled - Length);
    line->setPositions({start_ + dir * tail, head});
}

void TracerTrail::describe(TypeBuilder<TracerTrail>& t) {
    t.field("Length", &TracerTrail::Length).field("Clearance", &TracerTrail::Clearance);
}

WATTLE_COMPONENT(TracerTrail);

}  // namespace wattle

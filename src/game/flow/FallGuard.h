#pragma once
// What falls out of a level (over an open edge, through a gap in its walls) would fall for ever
// and leave the level unwinnable: the player is put back where the level started, and a turkey
// is counted off as if it had died, each with one log line.
#include "engine/core/Math.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/WorldService.h"

namespace wattle {

class World;

class FallGuard : public WorldService {
public:
    // Farther than this under where the player started the level is out of it (units; the
    // levels' ground lies within a dozen units of the start).
    static constexpr float kFallDepth = 40;

    explicit FallGuard(World& world) : world_(world) {}
    void afterFrameSteps() override;

private:
    World& world_;
    ObjectRef player_;  // the player of the level under way
    Vec3 start_;        // where that player started
};

}  // namespace wattle

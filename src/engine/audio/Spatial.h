#pragma once
// Where a sound seems to come from: a gain for its distance from the listener and a pan for its
// side. Full level within kNear units, fading (squared, so it falls fast at first) to silence at
// kFar; the pan stays gentle (at most kPanWidth) and centres as the source comes close.
#include "engine/core/Math.h"

namespace wattle {

struct SpatialMix {
    float gain = 1;  // 0..1
    float pan = 0;   // -1 (left) to 1 (right)
};

constexpr float kNear = 2;  // units
constexpr float kFar = 40;  // units
constexpr float kPanWidth = 0.6f;

SpatialMix spatialise(Vec3 listener, Vec3 listenerRight, Vec3 source);

}  // namespace wattle

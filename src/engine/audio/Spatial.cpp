/*
 * Works from the offset between listener and source; height and front or back change only the
 * distance and the share of sideways offset.
 */
#include "engine/audio/Spatial.h"

#include <algorithm>

namespace wattle {

SpatialMix spatialise(Vec3 listener, Vec3 listenerRight, Vec3 source) {
    Vec3 to = source - listener;
    float d = to.length();
    SpatialMix m;
    if (d >= kFar)
        return {0, 0};
    if (d > kNear) {
        // At 21 units f is 19 / 38 = 0.5, so the gain is 0.25.
        float f = (kFar - d) / (kFar - kNear);
        m.gain = f * f;
    }
    float rightLength = listenerRight.length();
    if (d > 1e-4f && rightLength > 1e-4f) {
        float side = dot(to, listenerRight) / (d * rightLength);
        m.pan = std::clamp(side, -1.0f, 1.0f) * kPanWidth * std::min(1.0f, d / kNear);
    }
    return m;
}

}  // namespace wattle

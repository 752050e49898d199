/*
 * Turns distance walked into a camera position around the rest point, so Setup has to run before
 * DoHeadBob.
 */
#include "game/player/HeadBob.h"

#include <cmath>

namespace wattle {

void HeadBob::Setup(Vec3 cameraRestPosition, float bobBaseInterval) {
    m_OriginalCameraPosition = cameraRestPosition;
    // DoHeadBob divides by this, so zero or less becomes 1.
    m_BobBaseInterval = bobBaseInterval > 0 ? bobBaseInterval : 1;
    m_CyclePosition = 0;
}

Vec3 HeadBob::DoHeadBob(float speed, float stepSeconds) {
    m_CyclePosition += speed * stepSeconds / m_BobBaseInterval;
    // Keeps only the fraction: 1.02 wraps to 0.02, and the phase stays small.
    m_CyclePosition -= std::floor(m_CyclePosition);
    float phase = 2 * kPi * m_CyclePosition;
    float sway = std::sin(phase) * HorizontalBobRange;
    // 0 at mid-stride, the full range at each footfall (twice per cycle).
    float dip = 0.5f * (1 - std::cos(2 * phase)) * VerticalBobRange;
    return {m_OriginalCameraPosition.x + sway, m_OriginalCameraPosition.y - dip,
            m_OriginalCameraPosition.z};
}

}  // namespace wattle

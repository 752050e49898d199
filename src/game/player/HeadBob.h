#pragma once
// The walking head bob: a camera position for a step speed. One bob cycle per step interval of
// distance, a sideways sway at the step rate and a dip at twice it, so each footfall lowers the
// view a little.
#include "engine/core/Math.h"

namespace wattle {

struct HeadBob {
    float HorizontalBobRange = 0.05f;  // units of sideways sway
    float VerticalBobRange = 0.07f;    // units of dip at each footfall

    // Remembers the camera's rest position and the distance of one step.
    void Setup(Vec3 cameraRestPosition, float bobBaseInterval);
    // Advances by the distance `speed` covers in one physics step and returns the camera's local
    // position.
    Vec3 DoHeadBob(float speed, float stepSeconds);

    float cyclePosition() const { return m_CyclePosition; }

private:
    Vec3 m_OriginalCameraPosition;
    float m_BobBaseInterval = 1;
    float m_CyclePosition = 0;  // 0..1 through one step
};

}  // namespace wattle

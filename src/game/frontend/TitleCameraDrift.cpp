/*
 * Moves its object around a circle above center and turns it to face that point. onStart sets the
 * angle, onFrame advances it, and both call place() to derive the pose from the angle alone.
 */
#include "game/frontend/TitleCameraDrift.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace wattle {

void TitleCameraDrift::onStart() {
    angle_ = startAngle;
    place();
}

void TitleCameraDrift::onFrame() {
    // Wrapping keeps the angle small, so float precision holds however long the title stays open:
    // 359.5 plus 1 becomes 0.5.
    angle_ = std::fmod(angle_ + degreesPerSecond * deltaTime(), 360.0f);
    place();
}

void TitleCameraDrift::place() {
    const float a = angle_ * kDegToRad;
    Vec3 eye = center + Vec3{std::sin(a) * radius, height, std::cos(a) * radius};
    object().setPositionAndRotation(eye, Quat::lookRotation(center - eye));
}

void TitleCameraDrift::describe(TypeBuilder<TitleCameraDrift>& t) {
    t.field("center", &TitleCameraDrift::center)
        .field("radius", &TitleCameraDrift::radius)
        .field("height", &TitleCameraDrift::height)
        .field("degreesPerSecond", &TitleCameraDrift::degreesPerSecond)
        .field("startAngle", &TitleCameraDrift::startAngle);
}

WATTLE_COMPONENT(TitleCameraDrift);

}  // namespace wattle

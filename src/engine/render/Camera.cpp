#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/SceneObject.h"

namespace wattle {

void Camera::setFieldOfView(float degrees) {
    fieldOfView = clampValue(degrees, 20.0f, 120.0f);
}

Mat4 Camera::viewMatrix() const {
    return Mat4::view(object().position(), object().rotation());
}

Mat4 Camera::projectionMatrix(float aspect) const {
    return Mat4::perspective(fieldOfView, aspect, nearClip, farClip);
}

float Camera::viewModelFieldOfViewAt(float aspect) const {
    // Narrower than 16:9 the view keeps 16:9's width and grows upwards, so the weapon stays the
    // same share of the width and clear of the counters at 4:3; wider screens keep the height.
    constexpr float kWidest = 16.0f / 9.0f;
    if (aspect >= kWidest || aspect <= 0)
        return viewModelFieldOfView;
    float halfTan = std::tan(viewModelFieldOfView * 0.5f * kDegToRad) * kWidest / aspect;
    return 2 * std::atan(halfTan) / kDegToRad;
}

Mat4 Camera::viewModelProjection(float aspect) const {
    // Things in hand sit within a metre; a near plane of 1 cm keeps the muzzle whole.
    return Mat4::perspective(viewModelFieldOfViewAt(aspect), aspect, 0.01f, 10.0f);
}

void Camera::describe(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("viewModelFieldOfView", &Camera::viewModelFieldOfView);
}

WATTLE_COMPONENT(Camera);

}  // namespace wattle

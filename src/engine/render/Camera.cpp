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

namespace {
// The vertical field of view that keeps `fov`'s width at `widest` on a narrower screen.
float keepWidth(float fov, float widest, float aspect) {
    if (widest <= 0 || aspect >= widest || aspect <= 0)
        return fov;
    float halfTan = std::tan(fov * 0.5f * kDegToRad) * widest / aspect;
    return std::min(2 * std::atan(halfTan) / kDegToRad, 150.0f);
}
}  // namespace

float Camera::fieldOfViewAt(float aspect) const {
    return keepWidth(fieldOfView, fitWidthAspect, aspect);
}

Mat4 Camera::projectionMatrix(float aspect) const {
    return Mat4::perspective(fieldOfViewAt(aspect), aspect, nearClip, farClip);
}

float Camera::viewModelFieldOfViewAt(float aspect) const {
    // Narrower than 16:9 the view keeps 16:9's width and grows upwards, so the weapon stays the
    // same share of the width and clear of the counters at 4:3; wider screens keep the height.
    return keepWidth(viewModelFieldOfView, 16.0f / 9.0f, aspect);
}

Mat4 Camera::viewModelProjection(float aspect) const {
    // Things in hand sit within a metre; a near plane of 1 cm keeps the muzzle whole.
    return Mat4::perspective(viewModelFieldOfViewAt(aspect), aspect, 0.01f, 10.0f);
}

void Camera::describe(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("viewModelFieldOfView", &Camera::viewModelFieldOfView)
        .field("fitWidthAspect", &Camera::fitWidthAspect);
}

WATTLE_COMPONENT(Camera);

}  // namespace wattle

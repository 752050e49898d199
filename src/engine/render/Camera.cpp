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
    Mat4 p = Mat4::perspective(viewModelFieldOfViewAt(aspect), aspect, 0.01f, 10.0f);
    const float k = clampValue(viewModelScale, 0.1f, 1.0f);
    if (k < 1)
        // On screen (x / w, y / w) goes to k times itself plus (1 - k) towards (1, -1).
        for (int c = 0; c < 4; ++c) {
            p.at(0, c) = k * p.at(0, c) + (1 - k) * p.at(3, c);
            p.at(1, c) = k * p.at(1, c) - (1 - k) * p.at(3, c);
        }
    return p;
}

void Camera::describe(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("viewModelFieldOfView", &Camera::viewModelFieldOfView)
        .field("viewModelScale", &Camera::viewModelScale)
        .field("fitWidthAspect", &Camera::fitWidthAspect);
}

WATTLE_COMPONENT(Camera);

}  // namespace wattle

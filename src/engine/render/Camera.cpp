#include "engine/render/Camera.h"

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

Mat4 Camera::viewModelProjection(float aspect) const {
    // Things in hand sit within a metre; a near plane of 1 cm keeps the muzzle whole.
    return Mat4::perspective(viewModelFieldOfView, aspect, 0.01f, 10.0f);
}

void Camera::describe(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("viewModelFieldOfView", &Camera::viewModelFieldOfView);
}

WATTLE_COMPONENT(Camera);

}  // namespace wattle

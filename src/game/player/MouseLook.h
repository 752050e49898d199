#pragma once
// The first-person look: the body turns about the vertical axis, the camera (its child) tilts
// about its own horizontal axis, from the look axes "Mouse X" and "Mouse Y". Inverted look
// mirrors the turn; the aim assist slows the view to a crawl while the weapon points at a turkey.
// A plain object owned by the movement component, which calls it at set-up and each frame.
#include <cstdint>

#include "engine/core/Math.h"

namespace wattle {

class SceneObject;

struct MouseLook {
    float XSensitivity = 2;  // degrees of body turn per unit of "Mouse X"
    float YSensitivity = 2;  // degrees of camera tilt per unit of "Mouse Y"
    bool clampVerticalRotation = true;
    float MinimumX = -90;  // degrees
    float MaximumX = 90;   // degrees
    bool smooth = false;
    float smoothTime = 5;  // fraction per frame = smoothTime x frame delta
    bool lockCursor = true;

    Quat m_CharacterTargetRot;
    Quat m_CameraTargetRot;
    bool m_cursorIsLocked = true;

    static constexpr float kAimAssistRange = 150;  // units
    static constexpr float kAimAssistTurn = 0.1f;  // degrees per frame on each axis

    void Init(SceneObject& character, SceneObject& camera);
    // Takes the body's and the camera's present rotations as the targets (something else turned
    // them, such as the console's aim).
    void SyncTargets(const SceneObject& character, const SceneObject& camera);
    void LookRotation(SceneObject& character, SceneObject& camera);
    Quat ClampRotationAroundXAxis(Quat q) const;
    void UpdateCursorLock();
    void SetCursorLock(bool value);

private:
    void InternalLockUpdate();
    // Frames of the last cursor update and of the last resumption of the look.
    std::int64_t m_lastLockFrame = -2;
    std::int64_t m_resumeFrame = -2;
    bool aimAssistHolds() const;
};

}  // namespace wattle

#include "game/player/MouseLook.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/ActionInput.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/state/GlobalVars.h"

namespace wattle {

namespace {
// The primary mouse button as the raw-key layer names it.
constexpr const char* kPrimaryButton = "mouse_left";
}  // namespace

void MouseLook::Init(SceneObject& character, SceneObject& camera) {
    if (SceneObject* start = world().findWithTag("PlayerStart"))
        character.setRotation(start->rotation());
    m_CharacterTargetRot = character.localRotation();
    m_CameraTargetRot = camera.localRotation();
}

void MouseLook::SyncTargets(const SceneObject& character, const SceneObject& camera) {
    m_CharacterTargetRot = character.localRotation();
    m_CameraTargetRot = camera.localRotation();
}

bool MouseLook::aimAssistHolds() const {
    SceneObject* weapon = GlobalVars::WeaponObject.get();
    if (!weapon)
        return false;
    auto hit =
        PhysicsWorld::of(world()).raycast(weapon->position(), weapon->forward(), kAimAssistRange);
    return hit && hit->collider->object().hasTag("Enemy");
}

void MouseLook::LookRotation(SceneObject& character, SceneObject& camera) {
    ActionPlayer* input = GlobalVars::player.get();
    float yRot = input ? input->axis("Mouse X") * XSensitivity : 0;
    float xRot = input ? input->axis("Mouse Y") * YSensitivity : 0;

    // Inverted look mirrors the left-right turn; the tilt keeps its sense.
    if (GlobalVars::InvertY == 1)
        yRot = -yRot;

    if (yRot > 0 && xRot > 0 && GlobalVars::AimAssist == 1 && aimAssistHolds()) {
        yRot = kAimAssistTurn;
        xRot = kAimAssistTurn;
    }

    m_CharacterTargetRot = m_CharacterTargetRot * Quat::angleAxis(yRot, Vec3::up());
    m_CameraTargetRot = m_CameraTargetRot * Quat::angleAxis(-xRot, Vec3::right());

    if (clampVerticalRotation)
        m_CameraTargetRot = ClampRotationAroundXAxis(m_CameraTargetRot);

    if (smooth) {
        float t = smoothTime * deltaTime();
        character.setLocalRotation(slerp(character.localRotation(), m_CharacterTargetRot, t));
        camera.setLocalRotation(slerp(camera.localRotation(), m_CameraTargetRot, t));
    } else {
        character.setLocalRotation(m_CharacterTargetRot);
        camera.setLocalRotation(m_CameraTargetRot);
    }

    UpdateCursorLock();
}

Quat MouseLook::ClampRotationAroundXAxis(Quat q) const {
    q.x /= q.w;
    q.y /= q.w;
    q.z /= q.w;
    q.w = 1;
    float angleX = 2 * kRadToDeg * std::atan(q.x);
    angleX = clampValue(angleX, MinimumX, MaximumX);
    q.x = std::tan(0.5f * kDegToRad * angleX);
    // Same rotation, unit length, so the accumulated target never drifts in scale.
    return q.normalized();
}

void MouseLook::SetCursorLock(bool value) {
    lockCursor = value;
    if (!lockCursor)
        ActionInput::of(world()).setPointerLocked(false);
}

void MouseLook::UpdateCursorLock() {
    if (lockCursor)
        InternalLockUpdate();
}

void MouseLook::InternalLockUpdate() {
    ActionInput& input = ActionInput::of(world());
    // The first update after the look stood still (paused, or a level's first frame) takes the
    // pointer back whatever went up this frame: the Escape that paused let it go, and the one
    // that resumes must not let it go again, or the look would be dead until a click.
    std::int64_t frame = world().clock().frame();
    bool resumed = frame > m_lastLockFrame + 1;
    m_lastLockFrame = frame;
    if (resumed || m_resumeFrame == frame) {
        m_resumeFrame = frame;
        m_cursorIsLocked = true;
    } else if (input.keyReleased("escape")) {
        m_cursorIsLocked = false;
    } else if (input.keyReleased(kPrimaryButton)) {
        m_cursorIsLocked = true;
    }
    // Unlocked, the pointer is freed and shown, and the click that captures it again is only
    // that (the devices keep it from the actions, so it fires nothing). Locked, the pointer stays
    // captured for mouse look.
    input.setPointerLocked(m_cursorIsLocked);
    if (!m_cursorIsLocked)
        input.offerPointerCapture();
}

}  // namespace wattle

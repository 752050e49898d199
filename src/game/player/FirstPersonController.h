#pragma once
// The player's body: walks the character controller from "Move Horizontal" and "Move Vertical",
// holds it to the ground or lets it fall, turns the view through its MouseLook, bobs the camera,
// pushes loose bodies it walks into, and plays footsteps (wood ones while GlobalVars.OnWood).
// Nothing of it runs unless GlobalVars::CanMove().
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/CharacterController.h"
#include "game/player/HeadBob.h"
#include "game/player/LandingBob.h"
#include "game/player/MouseLook.h"

namespace wattle {

class AudioPlayer;

class FirstPersonController : public Component {
public:
    std::vector<ClipRef> WoodFootstepSounds;

    // Settings, filled from the authored scene.
    bool m_IsWalking = true;
    float m_WalkSpeed = 5;            // units per second
    float m_RunSpeed = 8;             // units per second
    float m_RunstepLenghten = 0.7f;   // step-cycle factor on the speed when running
    float m_StickToGroundForce = 10;  // units per second, downward while grounded
    float m_GravityMultiplier = 2;
    MouseLook m_MouseLook;
    bool m_UseHeadBob = true;
    HeadBob m_HeadBob;
    LandingBob m_JumpBob;
    float m_StepInterval = 5;               // step-cycle distance between two footsteps
    std::vector<ClipRef> m_FootstepSounds;  // element 0 holds the last one played
    ClipRef m_LandSound;

    // What tests and the console read.
    Vec3 moveDirection() const { return m_MoveDir; }
    float stepCycle() const { return m_StepCycle; }
    float nextStep() const { return m_NextStep; }

    // The level placed the body at its start marker after this set-up ran: the look starts over
    // from the new facing.
    void RestartLook();
    // Named message: the body was turned from outside; the look carries on from there.
    void OnViewMoved();

    // The push rule, for each collider the controller touches while moving.
    void OnControllerColliderHit(const ControllerColliderHit& hit);

    static void describe(TypeBuilder<FirstPersonController>& t);

protected:
    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;
    void onDeactivate() override;

private:
    void PlayFootStepAudio();
    void ProgressStepCycle(float speed);
    void UpdateCameraPosition(float speed);
    void playClip(const ClipRef& clip);
    float stepFactor() const { return m_IsWalking ? 1.0f : m_RunstepLenghten; }

    CharacterController* m_CharacterController = nullptr;
    ObjectRef m_Camera;
    AudioPlayer* m_AudioSource = nullptr;
    float m_Input[2] = {0, 0};  // x sideways, y forward
    Vec3 m_MoveDir;
    CollisionFlags m_CollisionFlags = CollisionFlags::None;
    bool m_PreviouslyGrounded = false;
    Vec3 m_OriginalCameraPosition;
    float m_StepCycle = 0;
    float m_NextStep = 0;
    bool m_Jumping = false;
};

}  // namespace wattle

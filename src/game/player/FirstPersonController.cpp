#include "game/player/FirstPersonController.h"

#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/ActionInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/state/GlobalVars.h"

namespace wattle {

namespace {
// The main camera is the player's child of this name (the rig's authored camera).
constexpr const char* kCameraName = "Camera";
constexpr float kPushFactor = 0.1f;  // impulse per unit of the controller's velocity

// Takes out the part of v along the normal, which must have unit length: (1, -2, 0) against (0, 1,
// 0) leaves (1, 0, 0).
Vec3 projectOnPlane(Vec3 v, Vec3 normal) {
    return v - normal * dot(v, normal);
}
}  // namespace

void FirstPersonController::onStart() {
    m_CharacterController = object().get<CharacterController>();
    SceneObject* camera = object().findChild(kCameraName);
    m_Camera = camera;
    if (!m_CharacterController || !camera) {
        logWarning("FirstPersonController on \"" + object().name() + "\": no " +
                   (m_CharacterController ? "\"Camera\" child" : "CharacterController") +
                   "; the player cannot move");
        // The update methods use the controller without a null check, so the component turns
        // itself off when the set-up is incomplete.
        setEnabled(false);
        return;
    }
    // The bob and the landing dip are both measured from this position, so it is read before
    // either moves the camera.
    m_OriginalCameraPosition = camera->localPosition();
    m_HeadBob.Setup(m_OriginalCameraPosition, m_StepInterval);
    m_StepCycle = 0;
    m_NextStep = 0;
    m_Jumping = false;
    m_AudioSource = object().get<AudioPlayer>();
    m_CharacterController->onControllerColliderHit = [this](const ControllerColliderHit& hit) {
        OnControllerColliderHit(hit);
    };
    // Init also turns the body to the rotation of the object tagged PlayerStart, if there is one,
    // before it records the look targets.
    m_MouseLook.Init(object(), *camera);
}

void FirstPersonController::RestartLook() {
    if (SceneObject* camera = m_Camera.get())
        m_MouseLook.Init(object(), *camera);
}

// Takes the present rotations as the look targets and, unlike RestartLook, ignores PlayerStart.
// Without this the next LookRotation would turn the body back towards its old target.
void FirstPersonController::OnViewMoved() {
    if (SceneObject* camera = m_Camera.get())
        m_MouseLook.SyncTargets(object(), *camera);
}

// The pointer the look captured is the look's: when the look goes (the level left for the
// title, a demo handed back, the player hidden) no one else would let it go, and every menu
// after it would be deaf to the mouse.
void FirstPersonController::onDeactivate() {
    ActionInput::of(world()).setPointerLocked(false);
}

void FirstPersonController::onFrame() {
    if (!GlobalVars::CanMove())
        return;
    SceneObject* camera = m_Camera.get();
    if (!camera)
        return;
    m_MouseLook.LookRotation(object(), *camera);

    bool grounded = m_CharacterController->isGrounded();
    // m_PreviouslyGrounded begins false, so the first grounded frame of a level also counts as a
    // landing, with its dip and sound.
    if (!m_PreviouslyGrounded && grounded) {
        startTask(m_JumpBob.DoBobCycle());
        playClip(m_LandSound);
        // Sets the next footstep just after the landing: at cycle 12 it falls due once the cycle
        // passes 12.5.
        m_NextStep = m_StepCycle + 0.5f;
        m_MoveDir.y = 0;
        m_Jumping = false;
    }
    // Walking off a ledge: the fall starts from rest, not from the ground-holding speed.
    if (!grounded && !m_Jumping && m_PreviouslyGrounded)
        m_MoveDir.y = 0;

    // Stored last, because both tests above compare with the previous frame's state.
    m_PreviouslyGrounded = grounded;
}

void FirstPersonController::onPhysicsStep() {
    if (!GlobalVars::CanMove() || !m_Camera)
        return;
    float step = world().clock().fixedDelta();
    ActionPlayer* input = GlobalVars::player.get();
    float h = input ? input->axis("Move Horizontal") : 0;
    float v = input ? input->axis("Move Vertical") : 0;
    float speed = m_IsWalking ? m_WalkSpeed : m_RunSpeed;
    m_Input[0] = h;
    m_Input[1] = v;
    float inputLength = std::sqrt(h * h + v * v);
    // Axes of 1 and 1 have length 1.414 and become about 0.707 each; shorter input is left as it
    // is.
    if (inputLength > 1) {
        m_Input[0] /= inputLength;
        m_Input[1] /= inputLength;
    }

    // Along the ground under the player, so slopes do not slow the walk.
    Vec3 desiredMove = object().forward() * m_Input[1] + object().right() * m_Input[0];
    float radius = 0, height = 0, stepOffset = 0, skin = 0;
    m_CharacterController->worldSize(radius, height, stepOffset, skin);
    Vec3 groundNormal = Vec3::up();
    // A sphere as wide as the controller, cast down half its height, finds the surface underfoot.
    // With no hit the ground counts as level.
    if (auto hit = PhysicsWorld::of(world()).sphereCast(object().position(), radius, Vec3{0, -1, 0},
                                                        height / 2))
        groundNormal = hit->normal;
    desiredMove = projectOnPlane(desiredMove, groundNormal).normalized();

    // Only x and z are replaced; y has to carry the fall speed over from one step to the next.
    m_MoveDir.x = desiredMove.x * speed;
    m_MoveDir.z = desiredMove.z * speed;

    // On the ground a constant downward speed keeps the controller in contact. In the air gravity
    // adds up: at -9.81 with a multiplier of 2 and a 0.02 s step, y falls by about 0.39 each step.
    if (m_CharacterController->isGrounded())
        m_MoveDir.y = -m_StickToGroundForce;
    else
        m_MoveDir += PhysicsWorld::of(world()).gravity() * m_GravityMultiplier * step;

    m_CollisionFlags = m_CharacterController->move(m_MoveDir * step);

    // Both calls read the controller's velocity, so they come after the move.
    ProgressStepCycle(speed);
    UpdateCameraPosition(speed);
    m_MouseLook.UpdateCursorLock();
}

void FirstPersonController::ProgressStepCycle(float speed) {
    Vec3 velocity = m_CharacterController->velocity();
    if (velocity.lengthSquared() > 0 && (m_Input[0] != 0 || m_Input[1] != 0)) {
        // Walking at 5 with a 0.02 s step adds (5 + 5) * 0.02 = 0.2, so an interval of 5 takes
        // about 25 steps, or half a second. Running at 8 with a factor of 0.7 adds 0.272.
        m_StepCycle += (velocity.length() + speed * stepFactor()) * world().clock().fixedDelta();
    }
    if (!(m_StepCycle > m_NextStep))
        return;
    m_NextStep = m_StepCycle + m_StepInterval;
    PlayFootStepAudio();
}

void FirstPersonController::PlayFootStepAudio() {
    // The caller has already moved the threshold on, so a footstep that falls due in the air is
    // dropped, not kept for the landing.
    if (!m_CharacterController->isGrounded())
        return;
    Random& random = world().random();
    if (GlobalVars::OnWood) {
        if (WoodFootstepSounds.empty())
            return;
        // Wood clips are drawn from the whole list without reordering, so a single clip is enough
        // and the same one may come twice running.
        int n = random.range(0, static_cast<int>(WoodFootstepSounds.size()));
        playClip(WoodFootstepSounds[static_cast<std::size_t>(n)]);
        return;
    }
    // Element 0 holds the last one played, so drawing from 1 on never repeats it at once.
    if (m_FootstepSounds.size() < 2)
        return;
    int n = random.range(1, static_cast<int>(m_FootstepSounds.size()));
    auto i = static_cast<std::size_t>(n);
    ClipRef played = m_FootstepSounds[i];
    playClip(played);
    // The drawn clip trades places with element 0: A, B, C with C drawn becomes C, B, A, and the
    // next draw is between B and A.
    m_FootstepSounds[i] = m_FootstepSounds[0];
    m_FootstepSounds[0] = played;
}

void FirstPersonController::UpdateCameraPosition(float speed) {
    if (!m_UseHeadBob)
        return;
    SceneObject* camera = m_Camera.get();
    Vec3 velocity = m_CharacterController->velocity();
    Vec3 newCameraPosition;
    // While walking, the bob sets the whole position. Otherwise x and z stay where the bob left
    // them and y goes to rest height less the landing dip, so a landing shows even when the player
    // stands still.
    if (velocity.length() > 0 && m_CharacterController->isGrounded()) {
        newCameraPosition = m_HeadBob.DoHeadBob(velocity.length() + speed * stepFactor(),
                                                world().clock().fixedDelta());
        newCameraPosition.y -= m_JumpBob.Offset();
    } else {
        newCameraPosition = camera->localPosition();
        newCameraPosition.y = m_OriginalCameraPosition.y - m_JumpBob.Offset();
    }
    camera->setLocalPosition(newCameraPosition);
}

void FirstPersonController::OnControllerColliderHit(const ControllerColliderHit& hit) {
    // Standing on a body never pushes it. The flags are those of the move that made this touch
    // (the controller reports its hits once it has settled).
    if (m_CharacterController->collisionFlags() == CollisionFlags::Below)
        return;
    RigidBody* body = hit.rigidBody;
    if (!body || body->isKinematic)
        return;
    // At 5 units per second the impulse is 0.5. It acts at the touch point, so an off-centre touch
    // can also spin the body.
    body->addForceAtPosition(m_CharacterController->velocity() * kPushFactor, hit.point,
                             ForceMode::Impulse);
}

void FirstPersonController::playClip(const ClipRef& clip) {
    if (!m_AudioSource || !clip)
        return;
    m_AudioSource->setClip(clip);
    m_AudioSource->play();
}

void FirstPersonController::describe(TypeBuilder<FirstPersonController>& t) {
    using F = FirstPersonController;
    // The look and bob settings live in member structs; the form with two member pointers reaches
    // into them, so scenes set them as fields of this component.
    t.field("m_IsWalking", &F::m_IsWalking)
        .field("m_WalkSpeed", &F::m_WalkSpeed)
        .field("m_RunSpeed", &F::m_RunSpeed)
        .field("m_RunstepLenghten", &F::m_RunstepLenghten)
        .field("m_StickToGroundForce", &F::m_StickToGroundForce)
        .field("m_GravityMultiplier", &F::m_GravityMultiplier)
        .field("XSensitivity", &F::m_MouseLook, &MouseLook::XSensitivity)
        .field("YSensitivity", &F::m_MouseLook, &MouseLook::YSensitivity)
        .field("clampVerticalRotation", &F::m_MouseLook, &MouseLook::clampVerticalRotation)
        .field("MinimumX", &F::m_MouseLook, &MouseLook::MinimumX)
        .field("MaximumX", &F::m_MouseLook, &MouseLook::MaximumX)
        .field("smooth", &F::m_MouseLook, &MouseLook::smooth)
        .field("smoothTime", &F::m_MouseLook, &MouseLook::smoothTime)
        .field("lockCursor", &F::m_MouseLook, &MouseLook::lockCursor)
        .field("m_UseHeadBob", &F::m_UseHeadBob)
        .field("HorizontalBobRange", &F::m_HeadBob, &HeadBob::HorizontalBobRange)
        .field("VerticalBobRange", &F::m_HeadBob, &HeadBob::VerticalBobRange)
        .field("BobDuration", &F::m_JumpBob, &LandingBob::BobDuration)
        .field("BobAmount", &F::m_JumpBob, &LandingBob::BobAmount)
        .field("m_StepInterval", &F::m_StepInterval)
        .field("m_FootstepSounds", &F::m_FootstepSounds)
        .field("m_LandSound", &F::m_LandSound)
        .field("WoodFootstepSounds", &F::WoodFootstepSounds)
        .message("OnViewMoved", &F::OnViewMoved);
}

WATTLE_COMPONENT(FirstPersonController);

}  // namespace wattle

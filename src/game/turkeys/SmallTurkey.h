#pragma once
// The small turkey: the standard turkey's life, but it runs straight at the player's own position
// (stopping 1.5 short, re-aiming at least every 2 seconds of chase), attacks from closer (1.5) and
// less often (every 2 s), is pressed to the ground between hops, calls its neighbours in every
// level, and pays 250 points, before its death sound.
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/physics/Contact.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class NavMeshAgent;
class Animation;
class AudioPlayer;
class CharacterController;

class SmallTurkey : public Component, public PhysicsListener {
public:
    float chaseSpeed = 5;  // path agent speed while chasing, units/s
    std::vector<ClipRef> HitSounds;
    ClipRef DeathSound;
    TemplateRef BloodPrefab;
    TemplateRef BloodBigPrefab;

    static constexpr float AttackDistance = 1.5f;  // units: attack below it, hurt below it

    void Damage(const ContactPoint& contact);
    void Grenade(int amount);
    void OnCalled();

    float health() const { return Health; }
    bool isChasing() const { return IsChasing; }
    bool isAttacking() const { return IsAttacking; }
    bool isDying() const { return IsDieing; }
    bool isJumping() const { return Jumping; }
    float idleStartLeft() const { return IdleStartTimer; }
    // A template that lacks a companion gives a turkey that neither moves nor attacks.
    bool harmless() const { return harmless_; }

    static void describe(TypeBuilder<SmallTurkey>& t);

protected:
    void onCreate() override;
    void onFrame() override;
    void onPhysicsStep() override;
    void onTriggerEnter(Collider& other) override;
    void onFirstContact(const Collision& collision) override;

private:
    void StartChasing();
    void Chasing();
    void Attacking();
    void aimAtPlayer();
    void CallOthers();
    void Die();
    void hit(float amount, Vec3 bloodAt, Quat bloodRotation);
    float playerDistance() const;

    NavMeshAgent* nav = nullptr;
    ObjectRef player;
    float attackTimer = 0;
    bool IsChasing = false;
    bool IsAttacking = false;
    bool IsDieing = false;
    float DeathTmer = 0.5f;
    float Health = 10;
    AudioPlayer* TheAudio = nullptr;
    Vec3 ChaseDestination;
    Vec3 m_MoveDir;
    bool Jumping = false;
    ObjectRef Screenfader;
    float IdleStartTimer = 0;
    float ChaseTimer = 0;

    Animation* anim_ = nullptr;
    CharacterController* controller_ = nullptr;
    bool harmless_ = false;
    bool offMeshReported_ = false;
};

}  // namespace wattle

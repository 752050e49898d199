#pragma once
// The spitting turkey: chases like the small turkey but stops 8 units off, hops every 1.5 s and
// spits at the player from the top of each hop; calls every turkey within the call-over range in
// every level; pays 150 points. Its player-down rule comes before its idle start.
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

class SpittingTurkeyAI : public Component, public PhysicsListener {
public:
    float chaseSpeed = 5;  // path agent speed while chasing, units/s
    std::vector<ClipRef> HitSounds;
    ClipRef DeathSound;
    TemplateRef BloodPrefab;
    TemplateRef BloodBigPrefab;
    std::vector<ClipRef> SpitSounds;
    TemplateRef Spit;

    static constexpr float AttackDistance = 8.0f;  // units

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

    static void describe(TypeBuilder<SpittingTurkeyAI>& t);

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
    void SpitAtPlayer();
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
    float IdleStartTimer = 0;
    float ChaseTimer = 0;
    ObjectRef SpitSpot;

    Animation* anim_ = nullptr;
    CharacterController* controller_ = nullptr;
    bool harmless_ = false;
    bool offMeshReported_ = false;
};

}  // namespace wattle

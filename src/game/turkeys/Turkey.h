#pragma once
// The turkey: an idle start, idle until alerted (its detection volume, a hit, or another turkey's
// call), a chase over the navigation mesh, attack hops, and a death that pays the kind's score and
// half a second later counts the turkey off the level. Each kind is this component over its own
// definition (TurkeyKinds.h); the definition says where its numbers and steps differ.
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Contact.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/state/GlobalVars.h"
#include "game/state/HitTally.h"
#include "game/state/HurtFrom.h"
#include "game/turkeys/Spit.h"
#include "game/turkeys/TurkeyKind.h"
#include "game/turkeys/TurkeyKit.h"

namespace wattle {

template <const TurkeyKind& Kind>
class Turkey : public Component, public PhysicsListener {
public:
    float chaseSpeed = 5;  // path agent speed while chasing, units/s
    std::vector<ClipRef> HitSounds;
    ClipRef DeathSound;
    TemplateRef BloodPrefab;
    TemplateRef BloodBigPrefab;
    // Authored on spitting kinds only.
    std::vector<ClipRef> SpitSounds;
    TemplateRef Spit;

    static constexpr float AttackDistance = Kind.attackDistance;
    static const TurkeyKind& kind() { return Kind; }

    // The amount comes from the global gun damage, not from the message; the contact only places
    // and turns the blood.
    void Damage(const ContactPoint& contact) {
        hit(GlobalVars::CurrentGunDamage, contact.point, turkey::upOnto(contact.normal));
    }
    void Grenade(int amount) {
        hit(static_cast<float>(amount), object().position(), Quat::identity());
    }
    // Ignoring calls while chasing or attacking is what ends a round of calls, since a turkey that
    // begins its attack calls its neighbours in turn.
    void OnCalled() {
        if (Health > 0 && !IsAttacking && !IsChasing)
            StartChasing();
    }

    float health() const { return Health; }
    bool isChasing() const { return IsChasing; }
    bool isAttacking() const { return IsAttacking; }
    bool isDying() const { return IsDieing; }
    bool isJumping() const { return Jumping; }
    float idleStartLeft() const { return IdleStartTimer; }
    // A template that lacks a companion gives a turkey that neither moves nor attacks.
    bool harmless() const { return harmless_; }

    static void describe(TypeBuilder<Turkey>& t);

protected:
    void onCreate() override;
    void onFrame() override;
    void onPhysicsStep() override;
    void onTriggerEnter(Collider& other) override;
    void onFirstContact(const Collision& collision) override {
        // Touching something at two or more points in mid-hop replaces the hop's velocity with
        // plain gravity. On the way up this also cancels the attack, because onPhysicsStep then
        // finds no change from rising to falling.
        if (collision.contacts.size() >= 2 && Jumping)
            m_MoveDir = PhysicsWorld::of(world()).gravity();
    }

private:
    static constexpr float kJumpSpeed = 6;         // units/s, upwards
    static constexpr float kRepathFromPlayer = 5;  // units: the chase point has fallen behind
    static constexpr float kRepathRemaining = 4;   // units of path left

    bool idleStartStep();
    bool playerDownStep();
    void StartChasing();
    void startRunning();
    void Chasing();
    bool chaseAroundPlayer(SceneObject& p);
    void chaseAtPlayer(SceneObject& p);
    void SetDestToPlayer() { aim(1, 2); }
    void SetDestToNearbyPlayer() { aim(2, 5); }
    void aim(float lo, float hi);
    void aimAtPlayer();
    void Attacking();
    void hopTop();
    void SpitAtPlayer();
    void CallOthers();
    void Die();
    void hit(float amount, Vec3 bloodAt, Quat bloodRotation);
    // The distance the attack and hurt ranges are measured in (see TurkeyKind::reachToBody).
    float playerDistance() const {
        SceneObject* p = player.get();
        if (!p)
            return 1e30f;
        Vec3 a = p->position(), b = object().position();
        if (Kind.reachToBody)
            a.y = turkey::nearestHeightOfBody(*p, b.y);
        return distance(a, b);
    }

    // Null only on a harmless turkey, so code that runs after the harmless_ check uses it without
    // testing.
    NavMeshAgent* nav = nullptr;
    ObjectRef player;
    // Seconds to the next attack decision; zero at the start of an attack, so the first decision
    // falls on the next attack step.
    float attackTimer = 0;
    bool IsChasing = false;
    bool IsAttacking = false;
    bool IsDieing = false;
    float DeathTmer = 0.5f;
    float Health = 10;
    AudioPlayer* TheAudio = nullptr;
    // The point last aimed at, kept even if the agent did not take it; compared with the player's
    // position to tell when to aim again.
    Vec3 ChaseDestination;
    // Velocity in units/s, shared by Attacking, onPhysicsStep and onFirstContact.
    Vec3 m_MoveDir;
    bool Jumping = false;
    ObjectRef Screenfader;
    float IdleStartTimer = 0;
    // Counts chase steps of AtPlayer kinds only, and carries over from one chase to the next.
    float ChaseTimer = 0;
    ObjectRef SpitSpot;

    Animation* anim_ = nullptr;
    CharacterController* controller_ = nullptr;
    bool harmless_ = false;
    bool offMeshReported_ = false;
};

template <const TurkeyKind& Kind>
void Turkey<Kind>::onCreate() {
    SceneObject& self = object();
    World& w = world();
    turkey::Parts parts = turkey::findParts(self);
    nav = parts.nav;
    // This speed lasts until the first completed chase step, which sets chaseSpeed instead.
    if (nav && Kind.agentSpeedFactor != 1)
        nav->speed *= Kind.agentSpeedFactor;
    player = w.findWithTag("Player");
    // Copied once: a later change to the global leaves living turkeys as they are.
    Health = *Kind.startHealth;
    TheAudio = parts.audio;
    float s = Kind.creationScale;
    self.setLocalScale({s, s, s});
    bool spits = Kind.attack == TurkeyAttack::Spit;
    // The spit point is a direct child, not any descendant.
    if (spits)
        for (SceneObject* c : self.children())
            if (c->name() == "Spit") {
                SpitSpot = c;
                break;
            }
    controller_ = parts.controller;
    if (!spits)
        Screenfader = w.findWithTag("Fader");
    IdleStartTimer = w.random().range(0.0f, Kind.idleStartMax);
    anim_ = parts.anim;
    turkey::stopAll(anim_);
    // The player is needed by every kind, the fader only by kinds that hop at the player; a
    // spitting kind passes the fader as not needed.
    auto missing =
        turkey::missingParts(parts, true, player.get(), !spits, spits || Screenfader.get());
    if (spits && !SpitSpot)
        missing.push_back("no child \"Spit\" (the spit point)");
    if (!missing.empty()) {
        harmless_ = true;
        turkey::reportHarmless(self, missing);
    }
}

template <const TurkeyKind& Kind>
void Turkey<Kind>::onFrame() {
    // Drawn before the pause check, so paths stay up to date while the game is paused.
    turkey::drawPath(object(), nav);
    if (GlobalVars::Paused)
        return;
    // The order matters while the player is down: a kind that runs the idle start first keeps
    // counting it down, a playerDownFirst kind holds it until the player is back.
    if (!Kind.playerDownFirst && idleStartStep())
        return;
    if (playerDownStep())
        return;
    if (Kind.playerDownFirst && idleStartStep())
        return;
    if (IsDieing) {
        DeathTmer -= deltaTime();
        // The pending check keeps Turkeys from being lowered twice if another frame comes before
        // the object is gone.
        if (DeathTmer <= 0 && !object().destroyPending()) {
            GlobalVars::Turkeys -= 1;
            world().destroy(object());
        }
        return;
    }
    if (Health <= 0)
        return;
    if (IsAttacking)
        Attacking();
    else if (IsChasing)
        Chasing();
}

// True while the idle start lasts: the frame ends there.
template <const TurkeyKind& Kind>
bool Turkey<Kind>::idleStartStep() {
    if (IdleStartTimer <= 0)
        return false;
    IdleStartTimer -= deltaTime();
    if (IdleStartTimer <= 0)
        turkey::play(anim_, "TurkeyIdle");
    return true;
}

// True once the player is down: a chase or an attack stops and the frame ends there.
template <const TurkeyKind& Kind>
bool Turkey<Kind>::playerDownStep() {
    if (GlobalVars::PlayerHealth > 0)
        return false;
    // The agent needs no switching off here, since Chasing disabled it when the attack began. With
    // both flags cleared, the turkey needs a new alert to chase again.
    if (IsAttacking) {
        turkey::stopAll(anim_);
        turkey::play(anim_, "TurkeyIdle");
        IsAttacking = false;
    } else if (IsChasing) {
        if (nav)
            nav->setEnabled(false);
        turkey::stopAll(anim_);
        turkey::play(anim_, "TurkeyIdle");
        IsChasing = false;
    }
    return true;
}

// Safe to enter from idle or from an attack. The agent must be started before aiming, because
// turkey::setDestination drops the point while the agent is disabled or off the mesh.
template <const TurkeyKind& Kind>
void Turkey<Kind>::StartChasing() {
    if (harmless_)
        return;
    logLine("Start Chasing");
    turkey::startAgent(*nav, object(), offMeshReported_);
    if (Kind.chase == TurkeyChase::AroundPlayer) {
        SetDestToPlayer();
        startRunning();
    } else {
        aimAtPlayer();
    }
    if (Kind.stoppingDistance)
        nav->stoppingDistance = *Kind.stoppingDistance;
    // The first chase step runs at once, so a player already in range is attacked without waiting
    // for the next frame.
    Chasing();
}

template <const TurkeyKind& Kind>
void Turkey<Kind>::startRunning() {
    if (!IsChasing) {
        IsChasing = true;
        turkey::crossFade(anim_, "TurkeyRun");
    }
}

template <const TurkeyKind& Kind>
void Turkey<Kind>::Chasing() {
    SceneObject* p = player.get();
    if (!p || harmless_)
        return;
    if (Kind.chase == TurkeyChase::AtPlayer)
        startRunning();
    if (playerDistance() < AttackDistance) {
        logLine("Start Attacking");
        nav->setEnabled(false);
        IsChasing = false;
        IsAttacking = true;
        attackTimer = 0;
        // Called after the flags change: callOthers does not leave out the caller, and OnCalled
        // would start a new chase if neither flag were set.
        CallOthers();
        return;
    }
    if (Kind.chase == TurkeyChase::AroundPlayer) {
        if (!chaseAroundPlayer(*p))
            return;
    } else {
        chaseAtPlayer(*p);
    }
    IsChasing = true;
    nav->speed = chaseSpeed;
}

// False when no full path reaches the new chase point: a nearby point is taken instead and the
// speed is left for the next step.
template <const TurkeyKind& Kind>
bool Turkey<Kind>::chaseAroundPlayer(SceneObject& p) {
    // Aims again when the player has left the old point, the path is nearly used up, or there is
    // none. A first-choice point lies at most 2.83 units from the player (2 on both axes), so it
    // is not stale at once; a fallback point can lie up to 7.07 away and is then replaced on the
    // next chase step.
    if (distance(ChaseDestination, p.position()) > kRepathFromPlayer ||
        nav->remainingDistance() < kRepathRemaining || !nav->hasPath()) {
        SetDestToPlayer();
        if (nav->pathStatus() != NavPathStatus::Complete) {
            SetDestToNearbyPlayer();
            return false;
        }
    }
    return true;
}

template <const TurkeyKind& Kind>
void Turkey<Kind>::chaseAtPlayer(SceneObject& p) {
    if (distance(ChaseDestination, p.position()) > kRepathFromPlayer ||
        nav->remainingDistance() < kRepathRemaining || !nav->hasPath())
        aimAtPlayer();
    ChaseTimer += deltaTime();
    if (Kind.forcedRepath > 0 && ChaseTimer > Kind.forcedRepath) {
        ChaseTimer = 0;
        nav->resetPath();
        aimAtPlayer();
    }
}

template <const TurkeyKind& Kind>
void Turkey<Kind>::aim(float lo, float hi) {
    if (SceneObject* p = player.get()) {
        ChaseDestination = turkey::chasePoint(world(), p->position(), lo, hi);
        turkey::setDestination(*nav, ChaseDestination);
    }
}

template <const TurkeyKind& Kind>
void Turkey<Kind>::aimAtPlayer() {
    if (SceneObject* p = player.get()) {
        ChaseDestination = p->position();
        turkey::setDestination(*nav, ChaseDestination);
    }
}

template <const TurkeyKind& Kind>
void Turkey<Kind>::Attacking() {
    SceneObject* p = player.get();
    if (!p)
        return;
    // Turns on every attack step, not just on decisions, so the bird keeps facing the player
    // between hops.
    turkey::faceFlat(object(), p->position());
    attackTimer -= deltaTime();
    if (attackTimer > 0)
        return;
    attackTimer = 0;
    float d = playerDistance();
    // The gap between the two ranges prevents flicker: a small turkey attacks below 1.5 but gives
    // up only beyond 2, so at 1.8 it goes on hopping.
    if (d > Kind.backToChase) {
        // StartChasing also runs a chase step, which must not start an attack, as the next line
        // would clear it and leave the turkey idle. This holds while a kind's backToChase is not
        // below its attackDistance.
        StartChasing();
        IsAttacking = false;
        attackTimer = 0;
        logLine("Back to chase: " + turkey::decimal(d));
        return;
    }
    turkey::play(anim_, "TurkeyAttack");
    attackTimer = Kind.attackInterval;
    turkey::playCry(world(), TheAudio, HitSounds);
    // From here onPhysicsStep flies the hop; only the upward speed is set, so x and z keep what
    // they had.
    Jumping = true;
    m_MoveDir.y = kJumpSpeed;
}

template <const TurkeyKind& Kind>
void Turkey<Kind>::onPhysicsStep() {
    if (!controller_)
        return;
    World& w = world();
    float step = w.clock().fixedDelta();
    if (!Jumping) {
        // Pressed to the ground between hops.
        if (Kind.groundPush) {
            m_MoveDir.y = *Kind.groundPush;
            controller_->move(Vec3(m_MoveDir.x, *Kind.groundPush, m_MoveDir.z) * step);
        }
        return;
    }
    float previous = m_MoveDir.y;
    // Hops fall under twice the world's gravity. With gravity -9.81 and a step of 0.02 s, each
    // step takes 0.3924 off the 6 units/s, so the speed turns negative on the 16th step.
    m_MoveDir += PhysicsWorld::of(w).gravity() * (2 * step);
    controller_->move(m_MoveDir * step);
    // The change of sign happens once per hop, which gives one attack per hop.
    if (previous > 0 && m_MoveDir.y < 0)
        hopTop();
    if (controller_->isGrounded())
        Jumping = false;
}

template <const TurkeyKind& Kind>
void Turkey<Kind>::hopTop() {
    if (Kind.attack == TurkeyAttack::Spit) {
        SpitAtPlayer();
        return;
    }
    if (playerDistance() < AttackDistance) {
        GlobalVars::PlayerHealth -= GlobalVars::TurkeyDamage;
        HurtFrom::record(object().position());
        static const MessageId flash("FlashScreenRed");
        if (SceneObject* fader = Screenfader.get())
            world().sendMessage(*fader, flash);
    }
}

template <const TurkeyKind& Kind>
void Turkey<Kind>::SpitAtPlayer() {
    // A hop goes on after death, since Die leaves Jumping set; this stops a dead turkey from
    // spitting.
    if (Health <= 0)
        return;
    World& w = world();
    turkey::playCry(w, TheAudio, SpitSounds);
    SceneObject* spot = SpitSpot.get();
    SceneObject* tmpl = Spit.get();
    if (!spot || !tmpl)
        return;
    SceneObject& spit = w.copy(*tmpl, spot->position(), spot->rotation());
    // Qualified, because the member Spit hides the class of the same name.
    wattle::Spit* projectile = spit.get<wattle::Spit>();
    if (projectile)
        projectile->StartPos = spot->position();
    // A continuous force over one physics step: the spit leaves at speed x step / mass.
    if (RigidBody* body = spit.get<RigidBody>())
        body->addForce(spit.forward() * (projectile ? projectile->speed : 0), ForceMode::Force);
}

template <const TurkeyKind& Kind>
void Turkey<Kind>::CallOthers() {
    if (!Kind.callOverByLevel) {
        turkey::callOthers(world(), object(), Kind.callOverRange);
        return;
    }
    if (GlobalVars::Level == 1)
        return;
    // With a range of 20, level 2 uses 10 and level 3 and above use 20. The local's address is
    // enough, as callOthers reads it before returning.
    float radius = GlobalVars::Level > 2 ? *Kind.callOverRange : *Kind.callOverRange / 2;
    turkey::callOthers(world(), object(), &radius);
}

template <const TurkeyKind& Kind>
void Turkey<Kind>::onTriggerEnter(Collider& other) {
    if (other.object().hasTag("Player") && !IsChasing && !IsAttacking && Health > 0) {
        // A harmless turkey still cries and alerts the others here; only its own chase is refused.
        turkey::playCry(world(), TheAudio, HitSounds);
        StartChasing();
        CallOthers();
    }
}

template <const TurkeyKind& Kind>
void Turkey<Kind>::hit(float amount, Vec3 bloodAt, Quat bloodRotation) {
    if (Health <= 0)
        return;
    if (SceneObject* blood = BloodPrefab.get())
        world().copy(*blood, bloodAt, bloodRotation);
    Health -= amount;
    HitTally::hurts += 1;
    if (Health <= 0) {
        HitTally::kills += 1;
        Die();
        return;
    }
    turkey::playCry(world(), TheAudio, HitSounds);
    CallOthers();
    if (!IsChasing && !IsAttacking)
        StartChasing();
}

template <const TurkeyKind& Kind>
void Turkey<Kind>::Die() {
    IsDieing = true;
    if (nav)
        nav->setEnabled(false);
    IsChasing = false;
    IsAttacking = false;
    if (Kind.scoreBeforeDeathSound)
        GlobalVars::IncScore(Kind.score);
    if (TheAudio)
        TheAudio->playOneShot(DeathSound);
    turkey::crossFade(anim_, "TurkeyDie");
    if (!Kind.scoreBeforeDeathSound)
        GlobalVars::IncScore(Kind.score);
    if (Kind.deathToss)
        if (RigidBody* body = object().template get<RigidBody>()) {
            body->isKinematic = false;
            body->useGravity = true;
            body->setVelocity(object().up() * *Kind.deathToss);
        }
    if (SceneObject* big = BloodBigPrefab.get())
        world().copy(*big, object().position(), object().rotation());
}

template <const TurkeyKind& Kind>
void Turkey<Kind>::describe(TypeBuilder<Turkey>& t) {
    t.field("chaseSpeed", &Turkey::chaseSpeed)
        .field("HitSounds", &Turkey::HitSounds)
        .field("DeathSound", &Turkey::DeathSound)
        .field("BloodPrefab", &Turkey::BloodPrefab)
        .field("BloodBigPrefab", &Turkey::BloodBigPrefab);
    // Templates of other kinds have no such fields to set.
    if (Kind.attack == TurkeyAttack::Spit)
        t.field("SpitSounds", &Turkey::SpitSounds).field("Spit", &Turkey::Spit);
    // Read by the console and tests; creation sets them.
    t.field("Health", &Turkey::Health)
        .field("IsChasing", &Turkey::IsChasing)
        .field("IsAttacking", &Turkey::IsAttacking)
        .field("IsDieing", &Turkey::IsDieing)
        .message("Damage", &Turkey::Damage)
        .message("Grenade", &Turkey::Grenade)
        .message("OnCalled", &Turkey::OnCalled);
}

}  // namespace wattle

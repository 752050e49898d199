/*
 * Drives a turkey through idle, chase, attack and death with the flags IsChasing, IsAttacking and
 * IsDieing. A trigger contact with the player, an OnCalled message or a hit it survives leads to
 * StartChasing, and Chasing hands over to Attacking once the player is near enough. onFrame makes
 * the decisions and starts a hop, while onPhysicsStep moves the hopping body and takes the
 * player's health at the top of the hop. Damage and Grenade both end in hit, which calls Die when
 * Health runs out; onFrame then counts the turkey off and destroys it.
 */
#include "game/turkeys/EnemyAI.h"

#include <string>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/state/GlobalVars.h"
#include "game/turkeys/TurkeyKit.h"

namespace wattle {

namespace {
const MessageId kFlashScreenRed("FlashScreenRed");

constexpr float kCreationScale = 75;
constexpr float kIdleStartMax = 2;       // seconds
constexpr float kAttackInterval = 1.5f;  // seconds between attack decisions
constexpr float kJumpSpeed = 6;          // units/s, upwards
constexpr float kRepathFromPlayer = 5;   // units: the chase point has fallen this far behind
constexpr float kRepathRemaining = 4;    // units of path left
constexpr float kDeathToss = 4.5f;       // units/s along the turkey's up
constexpr int kScore = 100;
}  // namespace

void EnemyAI::onCreate() {
    SceneObject& self = object();
    World& w = world();
    turkey::Parts parts = turkey::findParts(self);
    nav = parts.nav;
    // The halved speed lasts until Chasing writes chaseSpeed over it.
    if (nav)
        nav->speed *= 0.5f;
    player = w.findWithTag("Player");
    Health = GlobalVars::TurkeyStartHealth;
    TheAudio = parts.audio;
    self.setLocalScale({kCreationScale, kCreationScale, kCreationScale});
    controller_ = parts.controller;
    Screenfader = w.findWithTag("Fader");
    IdleStartTimer = w.random().range(0.0f, kIdleStartMax);
    anim_ = parts.anim;
    turkey::stopAll(anim_);
    // A turkey with something missing is still created and can be hit, scored and destroyed;
    // harmless_ keeps it from chasing, and so from attacking.
    auto missing = turkey::missingParts(parts, true, player.get(), true, Screenfader.get());
    if (!missing.empty()) {
        harmless_ = true;
        turkey::reportHarmless(self, missing);
    }
}

float EnemyAI::playerDistance() const {
    SceneObject* p = player.get();
    return p ? distance(p->position(), object().position()) : 1e30f;
}

void EnemyAI::onFrame() {
    // The path display aid runs for the standard turkey too, as for the other kinds.
    turkey::drawPath(object(), nav);
    if (GlobalVars::Paused)
        return;
    if (IdleStartTimer > 0) {
        IdleStartTimer -= deltaTime();
        if (IdleStartTimer <= 0)
            turkey::play(anim_, "TurkeyIdle");
        return;
    }
    // The flag found set is cleared, so the idle clip is restarted once and later frames just
    // return. An attacking turkey needs no agent switch-off, as Chasing did that on the way in. A
    // dying turkey's countdown also stands still here.
    if (GlobalVars::PlayerHealth <= 0) {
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
        return;
    }
    if (IsDieing) {
        DeathTmer -= deltaTime();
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

// Also runs from trigger, message and hit handlers, outside onFrame. The harmless_ test must stay
// first, since nav is used unchecked after it. Chasing follows at once, so a turkey already in
// range goes over to attacking without waiting a frame.
void EnemyAI::StartChasing() {
    if (harmless_)
        return;
    logLine("Start Chasing");
    turkey::startAgent(*nav, object(), offMeshReported_);
    SetDestToPlayer();
    if (!IsChasing) {
        IsChasing = true;
        turkey::crossFade(anim_, "TurkeyRun");
    }
    Chasing();
}

void EnemyAI::Chasing() {
    SceneObject* p = player.get();
    if (!p || harmless_)
        return;
    if (playerDistance() < AttackDistance) {
        logLine("Start Attacking");
        nav->setEnabled(false);
        IsChasing = false;
        IsAttacking = true;
        // A zero timer lets the first attack decision fall on the next Attacking call. The flags
        // are set before CallOthers, so an OnCalled that comes back to this turkey meanwhile is
        // ignored.
        attackTimer = 0;
        CallOthers();
        return;
    }
    // Re-aims when the player is more than 5 units from the stored point, when under 4 units of
    // path remain or when there is no path. If the new path is not complete, a second point is
    // requested and the speed stays as it was.
    if (distance(ChaseDestination, p->position()) > kRepathFromPlayer ||
        nav->remainingDistance() < kRepathRemaining || !nav->hasPath()) {
        SetDestToPlayer();
        if (nav->pathStatus() != NavPathStatus::Complete) {
            SetDestToNearbyPlayer();
            return;
        }
    }
    IsChasing = true;
    nav->speed = chaseSpeed;
}

void EnemyAI::SetDestToPlayer() {
    if (SceneObject* p = player.get()) {
        ChaseDestination = turkey::chasePoint(world(), p->position(), 1, 2);
        turkey::setDestination(*nav, ChaseDestination);
    }
}

void EnemyAI::SetDestToNearbyPlayer() {
    if (SceneObject* p = player.get()) {
        ChaseDestination = turkey::chasePoint(world(), p->position(), 2, 5);
        turkey::setDestination(*nav, ChaseDestination);
    }
}

void EnemyAI::Attacking() {
    SceneObject* p = player.get();
    if (!p)
        return;
    turkey::faceFlat(object(), p->position());
    attackTimer -= deltaTime();
    if (attackTimer > 0)
        return;
    attackTimer = 0;
    float d = playerDistance();
    if (d > AttackDistance) {
        StartChasing();
        IsAttacking = false;
        attackTimer = 0;
        logLine("Back to chase: " + turkey::decimal(d));
        return;
    }
    turkey::play(anim_, "TurkeyAttack");
    attackTimer = kAttackInterval;
    turkey::playCry(world(), TheAudio, HitSounds);
    Jumping = true;
    m_MoveDir.y = kJumpSpeed;
}

// Gravity counts double here, which shortens the hop. The harm is tied to the one step in which
// the upward speed turns negative, so a hop hurts at most once. With gravity at -9.81 and a step
// of 0.02 s, the speed of 6 loses about 0.39 a step and goes from 0.11 to -0.28 on the 16th.
void EnemyAI::onPhysicsStep() {
    if (!Jumping || !controller_)
        return;
    World& w = world();
    float step = w.clock().fixedDelta();
    float previous = m_MoveDir.y;
    m_MoveDir += PhysicsWorld::of(w).gravity() * (2 * step);
    controller_->move(m_MoveDir * step);
    if (previous > 0 && m_MoveDir.y < 0 && playerDistance() < AttackDistance) {
        GlobalVars::PlayerHealth -= GlobalVars::TurkeyDamage;
        if (SceneObject* fader = Screenfader.get())
            w.sendMessage(*fader, kFlashScreenRed);
    }
    if (controller_->isGrounded())
        Jumping = false;
}

// Touching something at two or more points in mid-hop replaces the velocity with the gravity
// vector. If the turkey was still rising, the next step already starts with a downward speed, so
// the top of the hop is never seen and nobody is hurt.
void EnemyAI::onFirstContact(const Collision& collision) {
    if (collision.contacts.size() >= 2 && Jumping)
        m_MoveDir = PhysicsWorld::of(world()).gravity();
}

// On level 1 this turkey calls nobody, on level 2 it uses half the range and above that the full
// one: a range of 20 gives 10, then 20.
void EnemyAI::CallOthers() {
    if (GlobalVars::Level == 1)
        return;
    float radius = GlobalVars::Level > 2 ? GlobalVars::TurkeyCallOverRange
                                         : GlobalVars::TurkeyCallOverRange / 2;
    turkey::callOthers(world(), object(), &radius);
}

void EnemyAI::OnCalled() {
    if (Health > 0 && !IsAttacking && !IsChasing)
        StartChasing();
}

void EnemyAI::onTriggerEnter(Collider& other) {
    if (other.object().hasTag("Player") && !IsChasing && !IsAttacking && Health > 0) {
        turkey::playCry(world(), TheAudio, HitSounds);
        StartChasing();
        CallOthers();
    }
}

// The first test ignores hits on a dead turkey, so Die runs once and the score is paid once. The
// blood appears for the killing hit too.
void EnemyAI::hit(float amount, Vec3 bloodAt, Quat bloodRotation) {
    if (Health <= 0)
        return;
    if (SceneObject* blood = BloodPrefab.get())
        world().copy(*blood, bloodAt, bloodRotation);
    Health -= amount;
    if (Health <= 0) {
        Die();
        return;
    }
    turkey::playCry(world(), TheAudio, HitSounds);
    CallOthers();
    if (!IsChasing && !IsAttacking)
        StartChasing();
}

void EnemyAI::Damage(const ContactPoint& contact) {
    hit(GlobalVars::CurrentGunDamage, contact.point, turkey::upOnto(contact.normal));
}

void EnemyAI::Grenade(int amount) {
    hit(static_cast<float>(amount), object().position(), Quat::identity());
}

void EnemyAI::Die() {
    IsDieing = true;
    if (nav)
        nav->setEnabled(false);
    IsChasing = false;
    IsAttacking = false;
    if (TheAudio)
        TheAudio->playOneShot(DeathSound);
    turkey::crossFade(anim_, "TurkeyDie");
    GlobalVars::IncScore(kScore);
    // The body is made dynamic before the toss, so that gravity and the velocity can act on it.
    if (RigidBody* body = object().get<RigidBody>()) {
        body->isKinematic = false;
        body->useGravity = true;
        body->setVelocity(object().up() * kDeathToss);
    }
    if (SceneObject* big = BloodBigPrefab.get())
        world().copy(*big, object().position(), object().rotation());
}

void EnemyAI::describe(TypeBuilder<EnemyAI>& t) {
    t.field("chaseSpeed", &EnemyAI::chaseSpeed)
        .field("HitSounds", &EnemyAI::HitSounds)
        .field("DeathSound", &EnemyAI::DeathSound)
        .field("BloodPrefab", &EnemyAI::BloodPrefab)
        .field("BloodBigPrefab", &EnemyAI::BloodBigPrefab)
        // Read by the console and tests; creation sets them.
        .field("Health", &EnemyAI::Health)
        .field("IsChasing", &EnemyAI::IsChasing)
        .field("IsAttacking", &EnemyAI::IsAttacking)
        .field("IsDieing", &EnemyAI::IsDieing)
        .message("Damage", &EnemyAI::Damage)
        .message("Grenade", &EnemyAI::Grenade)
        .message("OnCalled", &EnemyAI::OnCalled);
}

WATTLE_COMPONENT(EnemyAI);

namespace {
const bool reported = turkey::registerKind([](SceneObject& o) -> std::optional<turkey::Report> {
    EnemyAI* t = o.get<EnemyAI>();
    if (!t)
        return std::nullopt;
    return turkey::Report{
        "standard", t->health(),
        turkey::stateName(t->isDying(), t->isAttacking(), t->isChasing(), t->idleStartLeft() > 0)};
});
}  // namespace

}  // namespace wattle

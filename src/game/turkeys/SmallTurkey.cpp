/*
 * Runs one turkey's life from a random idle wait through chase and hop attack to death, with the
 * state held in IsChasing, IsAttacking and IsDieing. onFrame picks the step for the current state,
 * and the handlers for triggers, messages and hits may start a chase between frames. For the hop
 * itself Attacking just sets Jumping and an upward speed; onPhysicsStep carries it out and does
 * the harm. PlayerHealth, the score and the turkey count live in GlobalVars, shared with the rest
 * of the game.
 */
#include "game/turkeys/SmallTurkey.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/state/GlobalVars.h"
#include "game/turkeys/TurkeyKit.h"

namespace wattle {

namespace {
const MessageId kFlashScreenRed("FlashScreenRed");

constexpr float kCreationScale = 30;
constexpr float kIdleStartMax = 1;         // seconds
constexpr float kBackToChase = 2.0f;       // units: an attack decision beyond this chases again
constexpr float kAttackInterval = 2.0f;    // seconds between attack decisions
constexpr float kJumpSpeed = 6;            // units/s, upwards
constexpr float kGroundPush = -10;         // units/s, between hops
constexpr float kStoppingDistance = 1.5f;  // units short of the player
constexpr float kRepathFromPlayer = 5;     // units
constexpr float kRepathRemaining = 4;      // units of path left
constexpr float kForcedRepath = 2.0f;      // seconds of chase steps
constexpr int kScore = 250;
}  // namespace

void SmallTurkey::onCreate() {
    SceneObject& self = object();
    World& w = world();
    turkey::Parts parts = turkey::findParts(self);
    nav = parts.nav;
    player = w.findWithTag("Player");
    Health = GlobalVars::TurkeySmallStartHealth;
    TheAudio = parts.audio;
    self.setLocalScale({kCreationScale, kCreationScale, kCreationScale});
    controller_ = parts.controller;
    Screenfader = w.findWithTag("Fader");
    IdleStartTimer = w.random().range(0.0f, kIdleStartMax);
    anim_ = parts.anim;
    turkey::stopAll(anim_);
    auto missing = turkey::missingParts(parts, true, player.get(), true, Screenfader.get());
    // From here on harmless_ stands in for null checks on nav: StartChasing and Chasing test it
    // before they touch the agent.
    if (!missing.empty()) {
        harmless_ = true;
        turkey::reportHarmless(self, missing);
    }
}

// Without a player the distance is huge, so no test for being within AttackDistance can pass.
float SmallTurkey::playerDistance() const {
    SceneObject* p = player.get();
    return p ? distance(p->position(), object().position()) : 1e30f;
}

void SmallTurkey::onFrame() {
    turkey::drawPath(object(), nav);
    if (GlobalVars::Paused)
        return;
    // The random wait, up to 1 second, spreads the idle clips of a group. Until it runs out, the
    // chase, attack and death steps below wait as well.
    if (IdleStartTimer > 0) {
        IdleStartTimer -= deltaTime();
        if (IdleStartTimer <= 0)
            turkey::play(anim_, "TurkeyIdle");
        return;
    }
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
        // The body stays for half a second of unpaused frames after Die. destroyPending keeps
        // Turkeys from being counted down twice if another frame comes before the object is gone.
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

// Keeps the aimed position in ChaseDestination, so Chasing can tell how far the player has moved
// since. Callers must have ruled out a harmless turkey, as nav is not checked.
void SmallTurkey::aimAtPlayer() {
    if (SceneObject* p = player.get()) {
        ChaseDestination = p->position();
        turkey::setDestination(*nav, ChaseDestination);
    }
}

void SmallTurkey::StartChasing() {
    if (harmless_)
        return;
    logLine("Start Chasing");
    turkey::startAgent(*nav, object(), offMeshReported_);
    aimAtPlayer();
    nav->stoppingDistance = kStoppingDistance;
    Chasing();
}

// The run clip starts on the step that turns IsChasing on, so later steps do not restart it. With
// the player already in range, that same step clears the flag again and goes over to attacking.
void SmallTurkey::Chasing() {
    SceneObject* p = player.get();
    if (!p || harmless_)
        return;
    if (!IsChasing) {
        IsChasing = true;
        turkey::crossFade(anim_, "TurkeyRun");
    }
    if (playerDistance() < AttackDistance) {
        logLine("Start Attacking");
        nav->setEnabled(false);
        IsChasing = false;
        IsAttacking = true;
        attackTimer = 0;
        CallOthers();
        return;
    }
    // With less than 4 units of path left, the turkey re-aims on each chase step and so follows a
    // close player's moves.
    if (distance(ChaseDestination, p->position()) > kRepathFromPlayer ||
        nav->remainingDistance() < kRepathRemaining || !nav->hasPath())
        aimAtPlayer();
    // ChaseTimer is not reset by StartChasing, so it adds up over several chases: with 1.5 s kept
    // from an earlier one, the next forced re-aim comes after a little more than 0.5 s.
    ChaseTimer += deltaTime();
    if (ChaseTimer > kForcedRepath) {
        ChaseTimer = 0;
        nav->resetPath();
        aimAtPlayer();
    }
    IsChasing = true;
    nav->speed = chaseSpeed;
}

void SmallTurkey::Attacking() {
    SceneObject* p = player.get();
    if (!p)
        return;
    turkey::faceFlat(object(), p->position());
    attackTimer -= deltaTime();
    if (attackTimer > 0)
        return;
    attackTimer = 0;
    float d = playerDistance();
    // The gap between 1.5 and 2 keeps the turkey from flipping between attack and chase. At 1.8 it
    // hops again, though the hop hurts only if the distance is below 1.5 at its top; at 2.1 it
    // gives chase.
    if (d > kBackToChase) {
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

void SmallTurkey::onPhysicsStep() {
    if (!controller_)
        return;
    World& w = world();
    float step = w.clock().fixedDelta();
    if (!Jumping) {
        // Pressed to the ground between hops.
        m_MoveDir.y = kGroundPush;
        // With a step of 0.02 s this is 0.2 units down. Attacking has to set Jumping together with
        // the upward speed, or this branch would overwrite that speed before the hop began.
        controller_->move(Vec3(m_MoveDir.x, kGroundPush, m_MoveDir.z) * step);
        return;
    }
    float previous = m_MoveDir.y;
    m_MoveDir += PhysicsWorld::of(w).gravity() * (2 * step);
    controller_->move(m_MoveDir * step);
    // A positive speed before the step and a negative one after it mark the top of the hop. The
    // distance is measured again at that moment, so a player who backs away in time is not hurt.
    if (previous > 0 && m_MoveDir.y < 0 && playerDistance() < AttackDistance) {
        GlobalVars::PlayerHealth -= GlobalVars::TurkeyDamage;
        if (SceneObject* fader = Screenfader.get())
            w.sendMessage(*fader, kFlashScreenRed);
    }
    if (controller_->isGrounded())
        Jumping = false;
}

// The new velocity is already downward when the next step reads it as previous, so a hop blocked
// while rising does no harm.
void SmallTurkey::onFirstContact(const Collision& collision) {
    if (collision.contacts.size() >= 2 && Jumping)
        m_MoveDir = PhysicsWorld::of(world()).gravity();
}

void SmallTurkey::CallOthers() {
    turkey::callOthers(world(), object(), &GlobalVars::TurkeySmallCallOverRange);
}

void SmallTurkey::OnCalled() {
    if (Health > 0 && !IsAttacking && !IsChasing)
        StartChasing();
}

void SmallTurkey::onTriggerEnter(Collider& other) {
    if (other.object().hasTag("Player") && !IsChasing && !IsAttacking && Health > 0) {
        turkey::playCry(world(), TheAudio, HitSounds);
        StartChasing();
        CallOthers();
    }
}

// With Health at 10, two hits of 6 leave 4 and then -2, which calls Die; a third returns at the
// first test, so score and death sound come once. A survivor cries, calls its neighbours and
// starts a chase unless it is already chasing or attacking.
void SmallTurkey::hit(float amount, Vec3 bloodAt, Quat bloodRotation) {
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

void SmallTurkey::Damage(const ContactPoint& contact) {
    hit(GlobalVars::CurrentGunDamage, contact.point, turkey::upOnto(contact.normal));
}

// A grenade brings no contact point, so the blood appears at the turkey's own position, unrotated.
void SmallTurkey::Grenade(int amount) {
    hit(static_cast<float>(amount), object().position(), Quat::identity());
}

// The score comes before the death sound here; no rigid body is touched.
void SmallTurkey::Die() {
    IsDieing = true;
    if (nav)
        nav->setEnabled(false);
    IsChasing = false;
    IsAttacking = false;
    GlobalVars::IncScore(kScore);
    if (TheAudio)
        TheAudio->playOneShot(DeathSound);
    turkey::crossFade(anim_, "TurkeyDie");
    if (SceneObject* big = BloodBigPrefab.get())
        world().copy(*big, object().position(), object().rotation());
}

// The quoted names are what data and message senders go by, so renaming a member must leave its
// string alone.
void SmallTurkey::describe(TypeBuilder<SmallTurkey>& t) {
    t.field("chaseSpeed", &SmallTurkey::chaseSpeed)
        .field("HitSounds", &SmallTurkey::HitSounds)
        .field("DeathSound", &SmallTurkey::DeathSound)
        .field("BloodPrefab", &SmallTurkey::BloodPrefab)
        .field("BloodBigPrefab", &SmallTurkey::BloodBigPrefab)
        // Read by the console and tests; creation sets them.
        .field("Health", &SmallTurkey::Health)
        .field("IsChasing", &SmallTurkey::IsChasing)
        .field("IsAttacking", &SmallTurkey::IsAttacking)
        .field("IsDieing", &SmallTurkey::IsDieing)
        .message("Damage", &SmallTurkey::Damage)
        .message("Grenade", &SmallTurkey::Grenade)
        .message("OnCalled", &SmallTurkey::OnCalled);
}

WATTLE_COMPONENT(SmallTurkey);

namespace {
const bool reported = turkey::registerKind([](SceneObject& o) -> std::optional<turkey::Report> {
    SmallTurkey* t = o.get<SmallTurkey>();
    if (!t)
        return std::nullopt;
    return turkey::Report{
        "small", t->health(),
        turkey::stateName(t->isDying(), t->isAttacking(), t->isChasing(), t->idleStartLeft() > 0)};
});
}  // namespace

}  // namespace wattle

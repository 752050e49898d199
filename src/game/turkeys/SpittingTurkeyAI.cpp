/*
 * Runs a turkey that chases the player and then spits from the top of a hop instead of hurting by
 * touch. onFrame chooses between waiting, dying, Attacking and Chasing; Attacking turns the body
 * and starts the hop, and onPhysicsStep moves it and calls SpitAtPlayer as the rise ends. The harm
 * is left to the projectile, which gets its launch point and push here and then acts alone.
 * Triggers, OnCalled and survived hits start the chase, and hit leads to Die when Health runs out.
 */
#include "game/turkeys/SpittingTurkeyAI.h"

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
#include "game/turkeys/Spit.h"
#include "game/turkeys/TurkeyKit.h"

namespace wattle {

namespace {
constexpr float kCreationScale = 100;
constexpr float kIdleStartMax = 2;       // seconds
constexpr float kAttackInterval = 1.5f;  // seconds between attack decisions
constexpr float kJumpSpeed = 6;          // units/s, upwards
constexpr float kGroundPush = -10;       // units/s, between hops
constexpr float kRepathFromPlayer = 5;   // units
constexpr float kRepathRemaining = 4;    // units of path left
constexpr float kForcedRepath = 2.0f;    // seconds of chase steps
constexpr int kScore = 150;
}  // namespace

void SpittingTurkeyAI::onCreate() {
    SceneObject& self = object();
    World& w = world();
    turkey::Parts parts = turkey::findParts(self);
    nav = parts.nav;
    player = w.findWithTag("Player");
    Health = GlobalVars::TurkeySpittingStartHealth;
    TheAudio = parts.audio;
    self.setLocalScale({kCreationScale, kCreationScale, kCreationScale});
    // The spit point is a direct child, not any descendant.
    for (SceneObject* c : self.children())
        if (c->name() == "Spit") {
            SpitSpot = c;
            break;
        }
    controller_ = parts.controller;
    IdleStartTimer = w.random().range(0.0f, kIdleStartMax);
    anim_ = parts.anim;
    turkey::stopAll(anim_);
    // No fader is looked up or passed in for this kind, because the projectile finds it and
    // flashes the screen itself. The spit point is checked separately and also makes the turkey
    // harmless when absent.
    auto missing = turkey::missingParts(parts, true, player.get(), false, true);
    if (!SpitSpot)
        missing.push_back("no child \"Spit\" (the spit point)");
    if (!missing.empty()) {
        harmless_ = true;
        turkey::reportHarmless(self, missing);
    }
}

float SpittingTurkeyAI::playerDistance() const {
    SceneObject* p = player.get();
    return p ? distance(p->position(), object().position()) : 1e30f;
}

// The player-down rule comes before the idle start here, so the idle start waits too.
void SpittingTurkeyAI::onFrame() {
    turkey::drawPath(object(), nav);
    if (GlobalVars::Paused)
        return;
    // Clearing the flag means the idle clip is restarted once. If PlayerHealth rises again, the
    // turkey stays idle until a trigger, a call or a hit starts a new chase.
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
    if (IdleStartTimer > 0) {
        IdleStartTimer -= deltaTime();
        if (IdleStartTimer <= 0)
            turkey::play(anim_, "TurkeyIdle");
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
    // Reached with Health at or below 0 when Die has not run, for example from a start health of
    // 0; such a turkey stands still.
    if (Health <= 0)
        return;
    if (IsAttacking)
        Attacking();
    else if (IsChasing)
        Chasing();
}

void SpittingTurkeyAI::aimAtPlayer() {
    if (SceneObject* p = player.get()) {
        ChaseDestination = p->position();
        turkey::setDestination(*nav, ChaseDestination);
    }
}

// Callers need not check for a harmless turkey, as the test here comes before nav is used. Chasing
// runs in the same call and sets IsChasing, so a caller can rely on the state having changed when
// a player exists.
void SpittingTurkeyAI::StartChasing() {
    if (harmless_)
        return;
    logLine("Start Chasing");
    turkey::startAgent(*nav, object(), offMeshReported_);
    aimAtPlayer();
    Chasing();
}

void SpittingTurkeyAI::Chasing() {
    SceneObject* p = player.get();
    if (!p || harmless_)
        return;
    if (!IsChasing) {
        IsChasing = true;
        turkey::crossFade(anim_, "TurkeyRun");
    }
    if (playerDistance() < AttackDistance) {
        logLine("Start Attacking");
        // The agent is switched off so that it does not steer the body during the hops;
        // StartChasing calls startAgent before it sets a new destination. The state changes before
        // CallOthers, which keeps an OnCalled sent back here from starting a chase.
        nav->setEnabled(false);
        IsChasing = false;
        IsAttacking = true;
        attackTimer = 0;
        CallOthers();
        return;
    }
    if (distance(ChaseDestination, p->position()) > kRepathFromPlayer ||
        nav->remainingDistance() < kRepathRemaining || !nav->hasPath())
        aimAtPlayer();
    // The re-aim above depends on distances; this one comes after more than 2 seconds of chase
    // steps whatever they are. Time spent attacking is not counted.
    ChaseTimer += deltaTime();
    if (ChaseTimer > kForcedRepath) {
        ChaseTimer = 0;
        nav->resetPath();
        aimAtPlayer();
    }
    IsChasing = true;
    nav->speed = chaseSpeed;
}

void SpittingTurkeyAI::Attacking() {
    SceneObject* p = player.get();
    if (!p)
        return;
    turkey::faceFlat(object(), p->position());
    // What the timer overshoots is dropped: 0.01 s left and a frame of 0.03 s give -0.02, which
    // becomes 0 and, if the turkey hops, 1.5. Hops in one attack therefore start at least 1.5 s
    // apart.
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

// Between hops the vertical speed is held at -10; in a hop it starts at 6 and falls under doubled
// gravity. The step where it passes from above 0 to below 0 is the top, so a hop spits at most
// once, and at any distance from the player.
void SpittingTurkeyAI::onPhysicsStep() {
    if (!controller_)
        return;
    World& w = world();
    float step = w.clock().fixedDelta();
    if (!Jumping) {
        m_MoveDir.y = kGroundPush;
        controller_->move(Vec3(m_MoveDir.x, kGroundPush, m_MoveDir.z) * step);
        return;
    }
    float previous = m_MoveDir.y;
    m_MoveDir += PhysicsWorld::of(w).gravity() * (2 * step);
    controller_->move(m_MoveDir * step);
    if (previous > 0 && m_MoveDir.y < 0)
        SpitAtPlayer();
    if (controller_->isGrounded())
        Jumping = false;
}

// The Health test is needed because a hop goes on after Die, and a turkey killed while rising must
// not spit. The cry comes before the template check, so it plays even when there is nothing to
// launch.
void SpittingTurkeyAI::SpitAtPlayer() {
    if (Health <= 0)
        return;
    World& w = world();
    turkey::playCry(w, TheAudio, SpitSounds);
    SceneObject* spot = SpitSpot.get();
    SceneObject* tmpl = Spit.get();
    if (!spot || !tmpl)
        return;
    // The direction comes from the spit point's rotation alone; the player's position is not read
    // here, so the aim rests on Attacking having turned the body. With a speed of 2000, a step of
    // 0.02 s and a mass of 1, the spit leaves at 40 units/s.
    SceneObject& spit = w.copy(*tmpl, spot->position(), spot->rotation());
    // The member Spit hides the class of the same name inside this class, hence the qualified
    // name. StartPos has to be set before the first contact, since the projectile measures its
    // contact points from it.
    wattle::Spit* projectile = spit.get<wattle::Spit>();
    if (projectile)
        projectile->StartPos = spot->position();
    // A continuous force over one physics step: the spit leaves at speed x step / mass.
    if (RigidBody* body = spit.get<RigidBody>())
        body->addForce(spit.forward() * (projectile ? projectile->speed : 0), ForceMode::Force);
}

// A hop blocked while rising also loses its spit, because the speed is already negative when the
// next step looks for the change of sign.
void SpittingTurkeyAI::onFirstContact(const Collision& collision) {
    if (collision.contacts.size() >= 2 && Jumping)
        m_MoveDir = PhysicsWorld::of(world()).gravity();
}

void SpittingTurkeyAI::CallOthers() {
    turkey::callOthers(world(), object(), &GlobalVars::TurkeyCallOverRange);
}

// The flag tests stop calls from going round in circles: a turkey already chasing or attacking
// does not start again, and so does not call its neighbours again.
void SpittingTurkeyAI::OnCalled() {
    if (Health > 0 && !IsAttacking && !IsChasing)
        StartChasing();
}

void SpittingTurkeyAI::onTriggerEnter(Collider& other) {
    if (other.object().hasTag("Player") && !IsChasing && !IsAttacking && Health > 0) {
        turkey::playCry(world(), TheAudio, HitSounds);
        StartChasing();
        CallOthers();
    }
}

// Health must be lowered before the test that calls Die, and a dead turkey must return before the
// blood is copied; otherwise late hits would add blood and pay the score again.
void SpittingTurkeyAI::hit(float amount, Vec3 bloodAt, Quat bloodRotation) {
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

void SpittingTurkeyAI::Damage(const ContactPoint& contact) {
    hit(GlobalVars::CurrentGunDamage, contact.point, turkey::upOnto(contact.normal));
}

void SpittingTurkeyAI::Grenade(int amount) {
    hit(static_cast<float>(amount), object().position(), Quat::identity());
}

// Leaves Health as it is, at or below 0, which is what blocks later hits, calls and spits.
// IsDieing lets onFrame run the countdown to removal.
void SpittingTurkeyAI::Die() {
    IsDieing = true;
    if (nav)
        nav->setEnabled(false);
    IsChasing = false;
    IsAttacking = false;
    if (TheAudio)
        TheAudio->playOneShot(DeathSound);
    turkey::crossFade(anim_, "TurkeyDie");
    GlobalVars::IncScore(kScore);
    if (SceneObject* big = BloodBigPrefab.get())
        world().copy(*big, object().position(), object().rotation());
}

void SpittingTurkeyAI::describe(TypeBuilder<SpittingTurkeyAI>& t) {
    t.field("chaseSpeed", &SpittingTurkeyAI::chaseSpeed)
        .field("HitSounds", &SpittingTurkeyAI::HitSounds)
        .field("DeathSound", &SpittingTurkeyAI::DeathSound)
        .field("BloodPrefab", &SpittingTurkeyAI::BloodPrefab)
        .field("BloodBigPrefab", &SpittingTurkeyAI::BloodBigPrefab)
        .field("SpitSounds", &SpittingTurkeyAI::SpitSounds)
        .field("Spit", &SpittingTurkeyAI::Spit)
        // Read by the console and tests; creation sets them.
        .field("Health", &SpittingTurkeyAI::Health)
        .field("IsChasing", &SpittingTurkeyAI::IsChasing)
        .field("IsAttacking", &SpittingTurkeyAI::IsAttacking)
        .field("IsDieing", &SpittingTurkeyAI::IsDieing)
        .message("Damage", &SpittingTurkeyAI::Damage)
        .message("Grenade", &SpittingTurkeyAI::Grenade)
        .message("OnCalled", &SpittingTurkeyAI::OnCalled);
}

WATTLE_COMPONENT(SpittingTurkeyAI);

namespace {
// The constant exists for its initializer, which registers the reporter during static
// initialization. An empty result says that the object is not of this kind.
const bool reported = turkey::registerKind([](SceneObject& o) -> std::optional<turkey::Report> {
    SpittingTurkeyAI* t = o.get<SpittingTurkeyAI>();
    if (!t)
        return std::nullopt;
    return turkey::Report{
        "spitting", t->health(),
        turkey::stateName(t->isDying(), t->isAttacking(), t->isChasing(), t->idleStartLeft() > 0)};
});
}  // namespace

}  // namespace wattle

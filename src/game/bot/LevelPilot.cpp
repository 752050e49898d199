#include "game/bot/LevelPilot.h"

#include <algorithm>
#include <cmath>

#include "engine/console/StateDump.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationService.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/flow/GameController.h"
#include "game/state/GlobalVars.h"
#include "game/turkeys/TurkeyKinds.h"
#include "game/weapons/KnifeThrow.h"
#include "game/weapons/Shoot.h"
#include "game/weapons/WeaponInHand.h"

namespace wattle {

namespace {
constexpr float kMaxTurn = 12;          // degrees a frame, each way, at 60 frames a second
constexpr float kEngageRange = 22;      // units: stand and shoot from here
constexpr float kKnifeRange = 12;       // units: a thrown knife drops short from farther
constexpr float kShotRange = 60;        // units: no shot beyond
constexpr float kTooClose = 3.5f;       // units: back away (attack hops start at 2)
constexpr float kChargeReach = 2;       // units: hops that hurt from this far are worth fleeing
constexpr float kCornerReached = 0.6f;  // units, flat distance
constexpr float kReplan = 0.5f;         // seconds between path plans
constexpr float kStuckCheck = 1.5f;     // seconds between progress checks
constexpr float kStuckDistance = 0.4f;  // units moved in that time that count as stuck
constexpr float kSidestep = 0.8f;       // seconds of sidestep once stuck
constexpr float kHurt = 45;             // health below which a medkit is worth the walk
constexpr float kKitDetourSafe = 8;     // units: no turkey this near when fetching a kit
constexpr float kGrenadeMin = 7;        // units: the blast (10 units of 25) stays off the player
constexpr float kGrenadeMax = 16;       // units
constexpr float kGroupRadius = 5;       // units around the aimed turkey
constexpr float kGrenadeWait = 3;       // seconds between throws
constexpr float kButtonWait = 0.5f;     // seconds between taps of reload or swap
constexpr float kNoEffect = 2;          // seconds of shooting without a hit before stepping back
constexpr float kStepBack = 1;          // seconds of stepping back
constexpr float kLookAhead = 1.5f;      // units: where a step is checked for ground
constexpr float kOffGround = 0.5f;      // units from the walkable ground that count as off it
constexpr float kWalkSpeed = 8;         // units a second: the player runs

float flatDistance(Vec3 a, Vec3 b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

float wrapDegrees(float d) {
    while (d > 180) d -= 360;
    while (d <= -180) d += 360;
    return d;
}

bool isUnder(const SceneObject* o, const SceneObject* root) {
    for (; o; o = o->parent())
        if (o == root)
            return true;
    return false;
}

template <class T>
void addTurkeys(World& world, std::vector<LevelPilot::Turkey>& out) {
    for (T* t : world.findComponents<T>()) {
        if (!t->isActiveAndEnabled() || t->isDying() || t->health() <= 0)
            continue;
        SceneObject& o = t->object();
        LevelPilot::Turkey turkey{&o, o.position(), o.position()};
        const TurkeyKind& kind = T::kind();
        turkey.charges = kind.attack == TurkeyAttack::Hop && kind.attackDistance >= kChargeReach;
        turkey.health = t->health();
        if (auto* nav = o.get<NavMeshAgent>(); nav && nav->isActiveAndEnabled())
            turkey.velocity = nav->velocity();
        if (auto* cc = o.get<CharacterController>()) {
            float radius = 0, height = 0, step = 0, skin = 0;
            cc->worldSize(radius, height, step, skin);
            turkey.aim = cc->worldCenter();
            turkey.radius = radius;
        } else {
            turkey.aim.y += 0.5f;
        }
        out.push_back(turkey);
    }
}

// Where the shot leaves: the muzzle of the gun in hand, the throw point for knives, else the eye.
SceneObject* shotOrigin(World& world, SceneObject& body) {
    if (thrownWeaponInHand())
        if (auto* k = world.firstActive<KnifeThrow>())
            return &k->object();
    if (auto* s = world.firstActive<Shoot>())
        return &s->object();
    SceneObject* camera = findPlayerCamera(body);
    return camera ? camera : &body;
}

SceneObject* nearestTagged(World& world, const char* tag, Vec3 from) {
    SceneObject* best = nullptr;
    float bestD = 1e30f;
    for (SceneObject* o : world.findAllWithTag(tag)) {
        float d = flatDistance(o->position(), from);
        if (d < bestD) {
            bestD = d;
            best = o;
        }
    }
    return best;
}
}  // namespace

std::vector<LevelPilot::Turkey> LevelPilot::liveTurkeys(World& world) {
    std::vector<Turkey> out;
    TurkeyKinds::each([&]<class T>() { addTurkeys<T>(world, out); });
    return out;
}

void LevelPilot::reset() {
    body_ = ObjectRef();
    corners_.clear();
    replanIn_ = checkIn_ = sidestep_ = 0;
    grenadeWait_ = reloadWait_ = swapWait_ = 0;
    wantedToWalk_ = fireDown_ = false;
    lastTarget_ = ObjectRef();
    aimed_ = ObjectRef();
    noEffect_ = stepBack_ = 0;
}

LevelPilot::Aim LevelPilot::aimAt(const SceneObject& origin, Vec3 point) const {
    Vec3 f = origin.forward();
    Vec3 d = point - origin.position();
    float yawNow = std::atan2(f.x, f.z) * kRadToDeg;
    float yawWant = std::atan2(d.x, d.z) * kRadToDeg;
    float pitchNow = std::asin(std::clamp(f.y, -1.0f, 1.0f)) * kRadToDeg;
    float flat = std::sqrt(d.x * d.x + d.z * d.z);
    float pitchWant = std::atan2(d.y, flat) * kRadToDeg;
    return {wrapDegrees(yawWant - yawNow), pitchWant - pitchNow};
}

bool LevelPilot::canHit(World& world, Vec3 from, const Turkey& t) const {
    Vec3 d = t.aim - from;
    float distance = d.length();
    if (distance > kShotRange || distance < 1e-3f)
        return distance <= kShotRange;
    PhysicsWorld& physics = PhysicsWorld::of(world);
    LayerMask mask = physics.layers().mask({"Default", "Enemy"});
    auto hit = physics.raycast(from, d * (1 / distance), distance + 1, mask);
    return hit && isUnder(&hit->collider->object(), t.object);
}

Vec3 LevelPilot::walkTowards(World& world, Vec3 feet, Vec3 goal, float dt) {
    replanIn_ -= dt;
    if (replanIn_ <= 0 || flatDistance(goal, planGoal_) > 2 || corners_.empty()) {
        replanIn_ = kReplan;
        planGoal_ = goal;
        if (!NavigationService::of(world).findPath(feet, goal, corners_))
            corners_ = {goal};  // off the mesh: straight at it
    }
    while (corners_.size() > 1 && flatDistance(corners_.front(), feet) < kCornerReached)
        corners_.erase(corners_.begin());
    Vec3 to = corners_.front() - feet;
    to.y = 0;
    return to.lengthSquared() > 1e-6f ? to.normalized() : Vec3{};
}

// A step that leads off the walkable ground (through a gap in a wall onto nothing, over the
// level's edge) turns aside to the nearest direction that stays on it: backing away from a turkey
// or a sidestep never walks the player out of the level. The ground is looked for two frames'
// walk ahead, so a long frame does not step over the edge before it is seen.
Vec3 LevelPilot::keepOnGround(World& world, Vec3 feet, Vec3 walk, float dt) const {
    if (walk.lengthSquared() <= 0)
        return walk;
    NavigationService& nav = NavigationService::of(world);
    const float reach = std::max(kLookAhead, 2 * kWalkSpeed * dt);
    auto onGround = [&](Vec3 dir) {
        Vec3 ahead = feet + dir * reach, ground;
        return nav.projectToMesh(ahead, ground) && flatDistance(ahead, ground) < kOffGround;
    };
    if (onGround(walk))
        return walk;
    for (float turn : {45.0f, -45.0f, 90.0f, -90.0f, 135.0f, -135.0f}) {
        Vec3 dir = Quat::angleAxis(turn, Vec3::up()) * walk;
        if (onGround(dir))
            return dir;
    }
    // Nowhere near ground ahead: back to the nearest walkable point.
    Vec3 ground;
    if (!nav.projectToMesh(feet, ground))
        return walk;
    Vec3 to = ground - feet;
    to.y = 0;
    return to.lengthSquared() > 1e-6f ? to.normalized() : Vec3{};
}

void LevelPilot::steer(const SceneObject& body, Vec3 direction, BotInput& in) const {
    Vec3 f = body.forward(), r = body.right();
    f.y = r.y = 0;
    in.moveY = std::clamp(dot(direction, f.normalized()), -1.0f, 1.0f);
    in.moveX = std::clamp(dot(direction, r.normalized()), -1.0f, 1.0f);
}

BotInput LevelPilot::step(World& world, float dt) {
    BotInput in;
    SceneObject* body = findPlayer(world);
    if (!body || dt <= 0 || !GlobalVars::CanMove())
        return in;
    if (body_.get() != body) {
        reset();
        body_ = body->ref();
        lastCheck_ = body->position();
    }
    grenadeWait_ -= dt;
    reloadWait_ -= dt;
    swapWait_ -= dt;

    Frame f;
    f.dt = dt;
    f.feet = body->position();
    f.turkeys = liveTurkeys(world);
    f.origin = shotOrigin(world, *body);
    f.from = f.origin->position();
    SceneObject* camera = findPlayerCamera(*body);
    f.eye = camera ? camera->position() : f.from;
    if (auto* cc = body->get<CharacterController>())
        f.playerStep = cc->velocity() * dt;
    pickTarget(world, f);
    f.second = GlobalVars::SecondWeapon != GameController::WPN_None;
    f.thrown = secondWeaponThrown();
    f.secondDry = GlobalVars::Ammo2 < 1 && GlobalVars::Clips < 1;

    chooseWeapon(f, in);
    Vec3 walk = chooseWalk(world, f, dt);
    walk = unstick(*body, f.feet, walk, dt);
    walk = keepOnGround(world, f.feet, walk, dt);
    if (walk.lengthSquared() > 0)
        steer(*body, walk, in);
    look(f, walk, in);
    fire(f, in);
    reloadWhenQuiet(f, in);
    return in;
}

// The turkey to shoot: the one aimed at while it stays in the line of fire, else the nearest one
// in it, else the nearest of all. The line is judged from the eye, which a turn does not move:
// judged from the muzzle, which swings with the turn, two turkeys could each hide the other in
// turn and the aim go back and forth between them for ever.
void LevelPilot::pickTarget(World& world, Frame& f) {
    bool kept = false;
    for (const Turkey& t : f.turkeys) {
        float d = flatDistance(t.feet, f.feet);
        if (d < f.nearestD) {
            f.nearestD = d;
            f.nearest = &t;
        }
        bool aimed = t.object == aimed_.get();
        if ((aimed || (!kept && d < f.inSightD)) && canHit(world, f.eye, t)) {
            f.inSightD = d;
            f.inSight = &t;
            kept = kept || aimed;
        }
    }
    aimed_ = f.inSight ? f.inSight->object->ref() : ObjectRef();
    f.target = f.inSight ? f.inSight : f.nearest;
}

// Back to the second weapon when it has rounds, the pistol when it is dry.
void LevelPilot::chooseWeapon(const Frame& f, BotInput& in) {
    if (f.second && !f.thrown && swapWait_ <= 0 &&
        GameController::UsingSecondWeapon == f.secondDry) {
        in.swap = true;
        swapWait_ = kButtonWait;
    }
}

// Where to walk: a medkit when hurt, ammunition when the second gun is dry, else the turkey
// unless it is in the line of fire already; away from a turkey that does not take the shots, or
// from one hopping at the player's heels.
Vec3 LevelPilot::chooseWalk(World& world, const Frame& f, float dt) {
    bool calm = f.nearestD > kKitDetourSafe;
    SceneObject* kit = nullptr;
    if (GlobalVars::PlayerHealth < kHurt && calm)
        kit = nearestTagged(world, "MedKit", f.feet);
    if (!kit && f.second && !f.thrown && f.secondDry && calm)
        kit = nearestTagged(world, "Ammo", f.feet);
    Vec3 walk;
    if (kit) {
        walk = walkTowards(world, f.feet, kit->position(), dt);
    } else if (f.target &&
               (!f.inSight ||
                f.inSightD >
                    (f.thrown && GameController::UsingSecondWeapon ? kKnifeRange : kEngageRange))) {
        walk = walkTowards(world, f.feet, f.target->feet, dt);
    }
    const Turkey* charger = nullptr;
    for (const Turkey& t : f.turkeys)
        if (t.charges && flatDistance(t.feet, f.feet) < kTooClose)
            charger = &t;
    // Shots that do not tell (a turkey at the muzzle is not hit): step back and try again.
    const Turkey* inSight = f.inSight;
    if (inSight && (inSight->object != lastTarget_.get() || inSight->health != lastHealth_)) {
        lastTarget_ = inSight->object->ref();
        lastHealth_ = inSight->health;
        noEffect_ = 0;
    } else if (inSight) {
        noEffect_ += dt;
    }
    if (noEffect_ > kNoEffect) {
        noEffect_ = 0;
        stepBack_ = kStepBack;
    }
    if (stepBack_ > 0 && inSight) {
        stepBack_ -= dt;
        Vec3 away = f.feet - inSight->feet;
        away.y = 0;
        walk = away.normalized();
    } else if (charger) {
        // Circling as it follows.
        Vec3 away = f.feet - charger->feet;
        away.y = 0;
        Vec3 side{away.z * sideSign_, 0, -away.x * sideSign_};
        walk = (away.normalized() + side.normalized() * 0.7f).normalized();
    }
    return walk;
}

// Stuck against something: a sidestep, then the plan again.
Vec3 LevelPilot::unstick(const SceneObject& body, Vec3 feet, Vec3 walk, float dt) {
    bool walking = walk.lengthSquared() > 0;
    checkIn_ -= dt;
    if (checkIn_ <= 0) {
        if (wantedToWalk_ && flatDistance(feet, lastCheck_) < kStuckDistance) {
            sidestep_ = kSidestep;
            sideSign_ = random_.range(0, 2) == 0 ? -1.0f : 1.0f;
            corners_.clear();
        }
        checkIn_ = kStuckCheck;
        lastCheck_ = feet;
        wantedToWalk_ = false;
    }
    wantedToWalk_ = wantedToWalk_ || walking;
    if (sidestep_ > 0) {
        sidestep_ -= dt;
        Vec3 r = body.right();
        walk = Vec3{r.x, 0, r.z}.normalized() * sideSign_ - walk * 0.5f;
        walk = walk.lengthSquared() > 0 ? walk.normalized() : walk;
    }
    return walk;
}

// Where to aim at a turkey: it steps at the end of the frame, after the shot leaves, and the
// shot flies in the next frame's physics steps, so where it will stand; the player's own step
// this frame (the walk comes before the shot) shifts the line too.
Vec3 LevelPilot::leadOf(const Frame& f, const Turkey& t) {
    return t.aim + t.velocity * f.dt - f.playerStep;
}

// Look at the target, else along the walk.
void LevelPilot::look(Frame& f, Vec3 walk, BotInput& in) const {
    Aim aim;
    if (f.target) {
        aim = aimAt(*f.origin, leadOf(f, *f.target));
    } else if (walk.lengthSquared() > 0) {
        aim = aimAt(*f.origin, f.from + walk);
        aim.pitch = 0;
    }
    // Longer frames turn as far a second as 60 a second do, so the bot aims as fast at any frame
    // rate (shorter ones keep the frame's 12 degrees).
    const float frames60 = f.dt * 60;
    const float maxTurn = frames60 <= 1.001f ? kMaxTurn : std::min(kMaxTurn * frames60, 90.0f);
    f.turnX = std::clamp(aim.yaw, -maxTurn, maxTurn);
    f.turnY = std::clamp(aim.pitch, -maxTurn, maxTurn);
    // The look axes turn 2 degrees a unit; inverted look mirrors the turn.
    in.lookX = (GlobalVars::InvertY == 1 ? -f.turnX : f.turnX) / 2;
    in.lookY = f.turnY / 2;
}

// Fire once the shot would land: well inside the turkey's width of the aim line; a grenade at a
// group in reach.
void LevelPilot::fire(const Frame& f, BotInput& in) {
    if (const Turkey* inSight = f.inSight) {
        float distance = (inSight->aim - f.from).length();
        float tolerance = std::max(0.3f, std::atan2(inSight->radius * 0.6f, distance) * kRadToDeg);
        // What is left to turn once this frame's turn is made (the turn comes before the shot).
        Aim err = aimAt(*f.origin, leadOf(f, *inSight));
        err.yaw -= f.turnX;
        err.pitch -= f.turnY;
        if (std::abs(err.yaw) < tolerance && std::abs(err.pitch) < tolerance) {
            fireDown_ = !fireDown_;  // pressed, let go, pressed: every kind of trigger fires
            in.fire = fireDown_;
            int group = 0;
            for (const Turkey& t : f.turkeys)
                if (flatDistance(t.feet, inSight->feet) < kGroupRadius)
                    ++group;
            if (GlobalVars::Grenades > 0 && grenadeWait_ <= 0 && group >= 2 &&
                f.inSightD > kGrenadeMin && f.inSightD < kGrenadeMax) {
                in.grenade = true;
                grenadeWait_ = kGrenadeWait;
            }
        }
    }
    if (!in.fire)
        fireDown_ = false;
}

// Reload in a quiet moment rather than in the middle of a fight.
void LevelPilot::reloadWhenQuiet(const Frame& f, BotInput& in) {
    if (f.inSight || reloadWait_ > 0)
        return;
    bool low = GameController::UsingSecondWeapon ? !f.thrown && GlobalVars::Clips > 0 &&
                                                       GlobalVars::Ammo2 * 3 < GlobalVars::Ammo2Max
                                                 : GlobalVars::Ammo < 4;
    if (low) {
        in.reload = true;
        reloadWait_ = kButtonWait * 4;
    }
}

}  // namespace wattle

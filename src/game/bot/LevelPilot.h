#pragma once
// The bot inside a level: it reads the scene (where the player, the turkeys and the kits are),
// plans its walk over the navigation mesh, and answers with one frame of input: walk towards
// the nearest turkey, turn to aim, fire when the shot would land, back away from a turkey at
// its heels, throw a grenade at a group, reload in quiet moments, fetch a medkit when hurt and
// ammunition when the second weapon is dry.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Random.h"
#include "game/bot/BotInput.h"

namespace wattle {

class World;
class SceneObject;

class LevelPilot {
public:
    explicit LevelPilot(std::uint32_t seed) : random_(seed) {}
    // One frame's input; `dt` is the frame's game time in seconds.
    BotInput step(World& world, float dt);
    // A new level scene (or a restart): plans and timers start over.
    void reset();

    struct Turkey {
        SceneObject* object = nullptr;
        Vec3 feet;
        Vec3 aim;             // the middle of its body
        float radius = 0.3f;  // units
        float health = 0;
        bool charges = false;  // attacks with hops from 2 units: worth backing away from
    };
    // The live turkeys of the scene (dying ones left out).
    static std::vector<Turkey> liveTurkeys(World& world);

private:
    // What one frame's steps read of the scene.
    struct Frame {
        Vec3 feet;
        std::vector<Turkey> turkeys;
        SceneObject* origin = nullptr;  // where the shot leaves
        Vec3 from;
        const Turkey* nearest = nullptr;
        const Turkey* inSight = nullptr;  // the nearest in the line of fire
        const Turkey* target = nullptr;
        float nearestD = 1e30f, inSightD = 1e30f;
        bool second = false, thrown = false, secondDry = false;
    };
    struct Aim {
        float yaw = 0;    // degrees to turn, right positive
        float pitch = 0;  // degrees to tilt, up positive
    };
    Aim aimAt(const SceneObject& origin, Vec3 point) const;
    bool canHit(World& world, Vec3 from, const Turkey& t) const;
    Vec3 walkTowards(World& world, Vec3 feet, Vec3 goal, float dt);
    void steer(const SceneObject& body, Vec3 direction, BotInput& in) const;
    // The steps of one frame, in the order they run.
    void pickTarget(World& world, Frame& f) const;
    void chooseWeapon(const Frame& f, BotInput& in);
    Vec3 chooseWalk(World& world, const Frame& f, float dt);
    Vec3 unstick(const SceneObject& body, Vec3 feet, Vec3 walk, float dt);
    void look(const Frame& f, Vec3 walk, BotInput& in) const;
    void fire(const Frame& f, BotInput& in);
    void reloadWhenQuiet(const Frame& f, BotInput& in);

    Random random_;
    ObjectRef body_;
    std::vector<Vec3> corners_;
    Vec3 planGoal_;
    float replanIn_ = 0;
    // Stuck: the body barely moved while walking; a sidestep follows.
    Vec3 lastCheck_;
    float checkIn_ = 0;
    float sidestep_ = 0;
    float sideSign_ = 1;
    bool wantedToWalk_ = false;
    bool fireDown_ = false;
    float grenadeWait_ = 0;
    float reloadWait_ = 0;
    float swapWait_ = 0;
    // The turkey in the line of fire and its health when last seen changing.
    ObjectRef lastTarget_;
    float lastHealth_ = 0;
    float noEffect_ = 0;
    float stepBack_ = 0;
};

}  // namespace wattle

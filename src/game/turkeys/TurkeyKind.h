#pragma once
// What sets one turkey kind apart from the others: its numbers, and the few steps it takes in
// another order. Every kind runs the one turkey behaviour (Turkey.h) over its definition.
#include <optional>

#include "game/state/GlobalVars.h"

namespace wattle {

// Where a chase aims.
enum class TurkeyChase {
    // Random points 1 to 2 units about the player (2 to 5 when no full path reaches them); the run
    // clip starts when the chase starts.
    AroundPlayer,
    // The player's own position, re-aimed after every few seconds of chase; the run clip starts in
    // the chase step.
    AtPlayer,
};

// What an attack does at the top of each hop.
enum class TurkeyAttack {
    Hop,   // hurts the player when near and flashes the screen red
    Spit,  // spits at the player from the child "Spit", however far
};

// The defaults are the standard turkey; another kind sets only where it differs.
struct TurkeyKind {
    const char* component = "EnemyAI";  // the registered component name
    const char* dumpName = "standard";  // the kind as the state dump names it
    const float* startHealth = &GlobalVars::TurkeyStartHealth;
    float creationScale = 75;       // local scale, each axis
    float agentSpeedFactor = 0.5f;  // the path agent's authored speed times this at creation
    float idleStartMax = 2;         // seconds
    bool playerDownFirst = false;   // the player-down rule runs before the idle start
    TurkeyChase chase = TurkeyChase::AroundPlayer;
    std::optional<float> stoppingDistance =
        std::nullopt;             // units, set on the path agent when a chase starts
    float forcedRepath = 0;       // seconds of chase steps between forced re-aims; 0: never
    float attackDistance = 2.0f;  // units: attack below it, hurt below it
    // The attack range and the hurt range are measured to the nearest point of the player's
    // body (its feet to its head), not origin to origin: the player's origin stands about 1 unit
    // above a small turkey's, so a reach of 1.5 to the origin is never met by a bird that stops
    // 1.5 short; and on the same ground the distance is the one along it, while a player on a
    // crate is as far off as the crate is high.
    bool reachToBody = false;
    float backToChase = 2.0f;     // units: an attack decision beyond it chases again
    float attackInterval = 1.5f;  // seconds between attack decisions
    TurkeyAttack attack = TurkeyAttack::Hop;
    std::optional<float> groundPush = std::nullopt;  // units/s, downwards between hops
    const float* callOverRange = &GlobalVars::TurkeyCallOverRange;  // units, read anew per turkey
    bool callOverByLevel = true;  // nobody in level 1, half the range in level 2
    int score = 100;
    bool scoreBeforeDeathSound = false;
    std::optional<float> deathToss = 4.5f;  // units/s along its up, given to a rigid body at death
};

}  // namespace wattle

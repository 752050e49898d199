#pragma once
// The turkey kinds, each a definition run by the one turkey behaviour. This list is the one
// place that names them: registration, the state dump, the bot and the tests read it. A new kind
// is one definition here, one entry in the list and its scene template.
#include "game/state/GlobalVars.h"
#include "game/turkeys/Turkey.h"
#include "game/turkeys/TurkeyKind.h"

namespace wattle {

// The standard turkey: chases to random points near the player and hops at it from 2 units.
inline constexpr TurkeyKind kStandardTurkey{};

// The small turkey: runs straight at the player, attacks from closer and less often, is pressed
// to the ground between hops, calls its neighbours in every level, pays before its death sound.
// Its reach is taken to the player's body, so the bird that has caught up bites, and one beside a
// crate does not bite the player standing on it.
inline constexpr TurkeyKind kSmallTurkey{
    .component = "SmallTurkey",
    .dumpName = "small",
    .startHealth = &GlobalVars::TurkeySmallStartHealth,
    .creationScale = 30,
    .agentSpeedFactor = 1,
    .idleStartMax = 1,
    .chase = TurkeyChase::AtPlayer,
    .stoppingDistance = 1.5f,
    .forcedRepath = 2.0f,
    .attackDistance = 1.5f,
    .reachToBody = true,
    .attackInterval = 2.0f,
    .groundPush = -10.0f,
    .callOverRange = &GlobalVars::TurkeySmallCallOverRange,
    .callOverByLevel = false,
    .score = 250,
    .scoreBeforeDeathSound = true,
    .deathToss = std::nullopt,
};

// The spitting turkey: chases like the small turkey but stops 8 units off and spits from the top
// of each hop; its player-down rule comes before its idle start.
inline constexpr TurkeyKind kSpittingTurkey{
    .component = "SpittingTurkeyAI",
    .dumpName = "spitting",
    .startHealth = &GlobalVars::TurkeySpittingStartHealth,
    .creationScale = 100,
    .agentSpeedFactor = 1,
    .playerDownFirst = true,
    .chase = TurkeyChase::AtPlayer,
    .forcedRepath = 2.0f,
    .attackDistance = 8.0f,
    .backToChase = 8.0f,
    .attack = TurkeyAttack::Spit,
    .groundPush = -10.0f,
    .callOverByLevel = false,
    .score = 150,
    .deathToss = std::nullopt,
};

using EnemyAI = Turkey<kStandardTurkey>;
using SmallTurkey = Turkey<kSmallTurkey>;
using SpittingTurkeyAI = Turkey<kSpittingTurkey>;

template <class... K>
struct TurkeyKindList {
    // Calls f.template operator()<K>() for each kind, in list order.
    template <class F>
    static void each(F&& f) {
        (f.template operator()<K>(), ...);
    }
};
using TurkeyKinds = TurkeyKindList<EnemyAI, SmallTurkey, SpittingTurkeyAI>;

// Calls f with the turkey component on `o`, whichever kind it is; false when it carries none.
template <class F>
bool visitTurkey(SceneObject& o, F&& f) {
    bool found = false;
    TurkeyKinds::each([&]<class T>() {
        if (T* t = found ? nullptr : o.get<T>()) {
            found = true;
            f(*t);
        }
    });
    return found;
}

}  // namespace wattle

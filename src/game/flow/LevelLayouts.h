#pragma once
// The fixed layouts and where each is played: layout n in the level scene kLayoutScenes[n - 1].
// Levels 1 to kFixedLayouts play their own layout; every level after them replays one of
// layouts kReplayFirst to kFixedLayouts. The weapon selection, the content checker and the bot
// all read these, so a new fixed layout is one scene here and its layout in that scene.
#include <iterator>

#include "engine/core/Random.h"

namespace wattle {

inline constexpr const char* kLayoutScenes[] = {"Level1", "Level3", "Level2", "Level4",
                                                "Level1", "Level3", "Level3", "Level2",
                                                "Level4", "Level4", "Level3", "Level4"};
inline constexpr int kFixedLayouts = static_cast<int>(std::size(kLayoutScenes));
inline constexpr int kReplayFirst = 8;

// The layout a level past the fixed ones replays: the one before kReplayFirst plus a whole number
// drawn uniformly from 1 to the number of replayed layouts (7 plus 1 to 5), in one draw, which
// recorded runs replay.
inline int drawReplayLayout(Random& random) {
    return kReplayFirst - 1 + random.range(1, kFixedLayouts - kReplayFirst + 2);
}

}  // namespace wattle

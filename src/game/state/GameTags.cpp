// The tags the authored scenes carry, counted by the console's state dump.
#include "engine/console/StateDump.h"

namespace wattle {
namespace {

const bool registered =
    registerGameTags({"Player", "Enemy", "Fader", "Weapon", "Ground", "PlayerStart", "MedKit",
                      "Ammo", "Turkey", "SpitTurkey", "SmallTurkey"});

}  // namespace
}  // namespace wattle

// The tags the authored scenes carry, counted by the console's state dump: the scene's own, then
// every marker kind's.
#include <string>
#include <vector>

#include "engine/console/StateDump.h"
#include "game/state/MarkerKinds.h"

namespace wattle {
namespace {

std::vector<std::string> gameTags() {
    std::vector<std::string> tags = {"Player", "Enemy", "Fader", "Weapon", "Ground", "PlayerStart"};
    for (const MarkerKind& k : kMarkerKinds) tags.emplace_back(k.tag);
    return tags;
}

const bool registered = registerGameTags(gameTags());

}  // namespace
}  // namespace wattle

/*
 * Keeps layer names in a list where a name's position is its index, and one 32-bit row per index
 * saying which layers it meets. Names are looked up as indices, and indices become bits in masks
 * and rows. Pair changes write both rows, so the table stays symmetric.
 */
#include "engine/physics/CollisionLayers.h"

#include <stdexcept>

namespace wattle {

CollisionLayers::CollisionLayers() : names_{kDefaultName} {
    // All 32 rows start full, not just the first, so add() need not touch the table for a new
    // layer to collide with every other.
    rows_.fill(kAllLayers);
}

int CollisionLayers::add(std::string_view name) {
    if (name.empty())
        throw std::invalid_argument("a collision layer needs a name");
    if (int found = find(name); found >= 0)
        return found;
    if (static_cast<int>(names_.size()) >= kMaxLayers)
        throw std::invalid_argument("no room for collision layer \"" + std::string(name) +
                                    "\": there are " + std::to_string(kMaxLayers) + " already");
    names_.emplace_back(name);
    return static_cast<int>(names_.size()) - 1;
}

int CollisionLayers::find(std::string_view name) const {
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name)
            return static_cast<int>(i);
    return -1;
}

int CollisionLayers::require(std::string_view name) const {
    int layer = find(name);
    if (layer < 0)
        throw std::invalid_argument("unknown collision layer \"" + std::string(name) + "\"");
    return layer;
}

LayerMask CollisionLayers::mask(std::initializer_list<std::string_view> names) const {
    LayerMask m = 0;
    for (std::string_view n : names) m |= bit(require(n));
    return m;
}

void CollisionLayers::setCollides(std::string_view a, std::string_view b, bool collide) {
    int x = require(a), y = require(b);
    if (collide) {
        // For indices 1 and 2, row 1 gains bit value 4 and row 2 gains bit value 2.
        rows_[x] |= bit(y);
        rows_[y] |= bit(x);
    } else {
        rows_[x] &= ~bit(y);
        rows_[y] &= ~bit(x);
    }
    ++version_;
}

void CollisionLayers::ignoreAllBut(std::string_view layer,
                                   std::initializer_list<std::string_view> keep) {
    // Every name is looked up before the loop, so an unknown one throws while the table is still
    // unchanged.
    LayerMask kept = mask(keep);
    require(layer);
    for (const std::string& other : names_)
        setCollides(layer, other, (kept & bit(find(other))) != 0);
}

}  // namespace wattle

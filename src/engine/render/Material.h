#pragma once
// Surface looks the renderer paints procedurally: a Primitive's `material` names one.
#include <string>
#include <string_view>
#include <vector>

namespace wattle {

enum class MaterialKind { Plain, Grass, Dirt, Wood, Stone, Feathers, Metal, Blade };

// "plain", "grass", "dirt", "wood", "stone", "feathers" or "metal", any letter case; false for
// another name (the caller falls back to plain).
bool materialByName(std::string_view name, MaterialKind& out);
// The names authors may use, in order.
const std::vector<std::string_view>& materialNames();

}  // namespace wattle

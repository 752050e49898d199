#pragma once
// The interface as last laid out, in CSS pixels, as JSON: the screen (size, density, safe area),
// every control a finger can press and every text drawn, each with its object's path; and, given
// the world, where the weapon in hand covers the screen ("inHand": the covered cells, 2 CSS
// pixels across, as runs along each row, [x, y, w, h]). The browser tests read it
// (Module.wattleLayout()) to hold every screen to a finger's sizes and keep the weapon in view.
#include <nlohmann/json.hpp>

namespace wattle {

class Canvas;
class World;

nlohmann::json interfaceLayout(const Canvas& canvas, World* world = nullptr);

}  // namespace wattle

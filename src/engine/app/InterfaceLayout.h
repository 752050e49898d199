#pragma once
// The interface as last laid out, in CSS pixels, as JSON: the screen (size, density, safe area),
// every control a finger can press and every text drawn, each with its object's path. The
// browser tests read it (Module.wattleLayout()) to hold every screen to a finger's sizes.
#include <nlohmann/json.hpp>

namespace wattle {

class Canvas;

nlohmann::json interfaceLayout(const Canvas& canvas);

}  // namespace wattle

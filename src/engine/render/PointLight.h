#pragma once
// A light at its object's position that fades to nothing at `range` (a muzzle flash, a blast):
// it adds to what the sun lights. The renderer uses the strongest one the eye is within range
// of, so a brief flash costs one more term in the lit shader and nothing when none is shown.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class PointLight : public Component {
public:
    Color color{1, 0.85f, 0.6f, 1};
    float intensity = 1;  // times the colour at the light itself
    float range = 5;      // units: no light from here on

    static void describe(TypeBuilder<PointLight>& t);
};

}  // namespace wattle

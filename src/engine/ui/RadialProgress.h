#pragma once
// A radial progress indicator: a ring filled by a value given in percent.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class RadialProgress : public Component {
public:
    float value = 0;  // percent; values outside 0..100 show as empty or full
    Color color{1, 1, 1, 1};

    // The part of the ring that is filled: value / 100, clamped to 0..1.
    float fraction() const { return clamp01(value / 100.0f); }

    static void describe(TypeBuilder<RadialProgress>& t);
};

}  // namespace wattle

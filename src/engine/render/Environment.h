#pragma once
// A scene's light and air: one sun, the sky gradient, ambient fill and fog. The renderer uses the
// first shown one; a scene without one gets these defaults (a clear afternoon).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class Environment : public Component {
public:
    float sunElevation = 35;  // degrees above the horizon
    float sunAzimuth = 210;   // degrees about y from +z, towards +x
    Color sunColor{1.0f, 0.95f, 0.85f, 1};
    float sunIntensity = 1.0f;
    Color skyTop{0.35f, 0.6f, 0.95f, 1};
    Color skyHorizon{0.8f, 0.9f, 1.0f, 1};
    Color groundColor{0.35f, 0.3f, 0.22f, 1};  // the ambient light from below
    float ambientIntensity = 0.5f;
    float fogStart = 60;         // units from the eye
    float fogEnd = 0;            // units; 0: the draw distance
    Color fogColor{0, 0, 0, 0};  // alpha 0: the sky's horizon colour

    // The unit direction towards the sun.
    Vec3 sunDirection() const;

    static void describe(TypeBuilder<Environment>& t);
};

}  // namespace wattle

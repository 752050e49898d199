/*
 * Turns the sun's two angles into a direction and lists the component's fields by name for the
 * type registry.
 */
#include "engine/render/Environment.h"

#include <cmath>

namespace wattle {

// Elevation sets the height and azimuth turns about y: 90 degrees up gives (0, 1, 0), and the
// default 35 and 210 give about (-0.41, 0.57, -0.71).
Vec3 Environment::sunDirection() const {
    float e = sunElevation * kDegToRad, a = sunAzimuth * kDegToRad;
    return Vec3{std::cos(e) * std::sin(a), std::sin(e), std::cos(e) * std::cos(a)}.normalized();
}

void Environment::describe(TypeBuilder<Environment>& t) {
    t.field("sunElevation", &Environment::sunElevation)
        .field("sunAzimuth", &Environment::sunAzimuth)
        .field("sunColor", &Environment::sunColor)
        .field("sunIntensity", &Environment::sunIntensity)
        .field("skyTop", &Environment::skyTop)
        .field("skyHorizon", &Environment::skyHorizon)
        .field("groundColor", &Environment::groundColor)
        .field("ambientIntensity", &Environment::ambientIntensity)
        .field("fogStart", &Environment::fogStart)
        .field("fogEnd", &Environment::fogEnd)
        .field("fogColor", &Environment::fogColor);
}

WATTLE_COMPONENT(Environment);

}  // namespace wattle

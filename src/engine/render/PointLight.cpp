/*
 * Registers the light's colour, intensity and range as named fields; it has no behaviour here.
 */
#include "engine/render/PointLight.h"

namespace wattle {

void PointLight::describe(TypeBuilder<PointLight>& t) {
    t.field("color", &PointLight::color)
        .field("intensity", &PointLight::intensity)
        .field("range", &PointLight::range);
}

WATTLE_COMPONENT(PointLight);

}  // namespace wattle

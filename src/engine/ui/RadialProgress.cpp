/*
 * Registers the ring's stored fields by name; the filled fraction is derived from value.
 */
#include "engine/ui/RadialProgress.h"

namespace wattle {

void RadialProgress::describe(TypeBuilder<RadialProgress>& t) {
    t.field("value", &RadialProgress::value).field("color", &RadialProgress::color);
}

WATTLE_COMPONENT(RadialProgress);

}  // namespace wattle

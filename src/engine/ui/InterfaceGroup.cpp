/*
 * Registers the group's opacity as a named field.
 */
#include "engine/ui/InterfaceGroup.h"

namespace wattle {

void InterfaceGroup::describe(TypeBuilder<InterfaceGroup>& t) {
    t.field("alpha", &InterfaceGroup::alpha);
}

WATTLE_COMPONENT(InterfaceGroup);

}  // namespace wattle

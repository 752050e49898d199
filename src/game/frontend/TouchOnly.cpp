#include "game/frontend/TouchOnly.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputDevices.h"

namespace wattle {

void TouchOnly::onStart() {
    if (!InputDevices::of(world()).touchInUse())
        object().setShown(false);
}

void TouchOnly::describe(TypeBuilder<TouchOnly>&) {}

WATTLE_COMPONENT(TouchOnly);

}  // namespace wattle

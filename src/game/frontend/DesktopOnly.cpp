#include "game/frontend/DesktopOnly.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputDevices.h"

namespace wattle {

void DesktopOnly::onStart() {
    if (InputDevices::of(world()).touchInUse())
        object().setShown(false);
}

void DesktopOnly::describe(TypeBuilder<DesktopOnly>&) {}

WATTLE_COMPONENT(DesktopOnly);

}  // namespace wattle

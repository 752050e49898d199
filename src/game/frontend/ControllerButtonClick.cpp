/*
 * Looks up the Button beside it once at start, then polls the action input each frame and runs the
 * button's onClick when ButtonKey is released. Without a Button on the object it does nothing.
 */
#include "game/frontend/ControllerButtonClick.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/ActionInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventInvoke.h"

namespace wattle {

void ControllerButtonClick::onStart() {
    TheButton = object().get<Button>();
}

void ControllerButtonClick::onFrame() {
    if (TheButton && ActionInput::of(world()).keyReleased(ButtonKey))
        invokeEvent(TheButton->onClick, "ControllerButtonClick \"" + object().name() + "\"");
}

void ControllerButtonClick::describe(TypeBuilder<ControllerButtonClick>& t) {
    t.field("ButtonKey", &ControllerButtonClick::ButtonKey);
}

WATTLE_COMPONENT(ControllerButtonClick);

}  // namespace wattle

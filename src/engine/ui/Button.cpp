/*
 * Guards a button's click: the interactable flag and the active state are checked first, and
 * invokeEvent gets a label naming the object.
 */
#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/EventInvoke.h"

namespace wattle {

bool Button::click() {
    if (!interactable || !isActiveAndEnabled())
        return false;
    invokeEvent(onClick, "Button \"" + object().name() + "\" onClick");
    return true;
}

void Button::describe(TypeBuilder<Button>& t) {
    t.field("interactable", &Button::interactable).field("onClick", &Button::onClick);
}

WATTLE_COMPONENT(Button);

}  // namespace wattle

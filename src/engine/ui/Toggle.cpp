/*
 * Flips or sets a two-state value; click() goes through setIsOn(), so both raise the event only on
 * a real change.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/EventInvoke.h"

namespace wattle {

void Toggle::setIsOn(bool on) {
    if (on == isOn)
        return;
    // Stored before the event runs, so a handler reading isOn sees the new state.
    isOn = on;
    invokeEvent(onValueChanged, "Toggle \"" + object().name() + "\" onValueChanged");
}

bool Toggle::click() {
    if (!interactable || !isActiveAndEnabled())
        return false;
    setIsOn(!isOn);
    return true;
}

void Toggle::describe(TypeBuilder<Toggle>& t) {
    t.field("isOn", &Toggle::isOn)
        .field("interactable", &Toggle::interactable)
        .field("onValueChanged", &Toggle::onValueChanged);
}

WATTLE_COMPONENT(Toggle);

}  // namespace wattle

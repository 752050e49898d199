#pragma once
// An on/off toggle: every change of its state raises its change event.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class Toggle : public Component {
public:
    bool isOn = false;
    bool interactable = true;
    EventBinding onValueChanged;

    // Sets the state; a change runs the change event (after the state is set).
    void setIsOn(bool on);
    // Sets the state without raising the event (a panel filling itself from saved settings).
    void setIsOnWithoutNotify(bool on) { isOn = on; }
    // A click: flips the state when shown, enabled and interactable; returns whether it did.
    bool click();

    static void describe(TypeBuilder<Toggle>& t);
};

}  // namespace wattle

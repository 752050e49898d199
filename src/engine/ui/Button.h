#pragma once
// A push button: a click runs the operations bound to its click event.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class Button : public Component {
public:
    bool interactable = true;
    EventBinding onClick;

    // A click as the pointer, a controller or the console gives it. Runs the bound operations
    // when the button is shown, enabled and interactable; returns whether it did.
    bool click();

    static void describe(TypeBuilder<Button>& t);
};

}  // namespace wattle

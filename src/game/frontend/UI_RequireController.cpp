/*
 * Ties an object's visibility to controllerAssigned(): onStart sets it once, and onFrame polls and
 * calls apply() only on a change, so between changes a visibility set elsewhere stays.
 */
#include "game/frontend/UI_RequireController.h"

#include "engine/core/SceneObject.h"
#include "game/frontend/ControllerPresence.h"

namespace wattle {

void UI_RequireController::apply() {
    if (SceneObject* o = WhichObject.get())
        o->setShown(HasController);
}

void UI_RequireController::onStart() {
    HasController = controllerAssigned();
    // Applied without comparing, because onFrame would not correct a wrong starting visibility
    // until the controller state changes.
    apply();
}

void UI_RequireController::onFrame() {
    bool has = controllerAssigned();
    if (has == HasController)
        return;
    HasController = has;
    apply();
}

void UI_RequireController::describe(TypeBuilder<UI_RequireController>& t) {
    t.field("WhichObject", &UI_RequireController::WhichObject)
        .field("HasController", &UI_RequireController::HasController);
}

WATTLE_COMPONENT(UI_RequireController);

}  // namespace wattle

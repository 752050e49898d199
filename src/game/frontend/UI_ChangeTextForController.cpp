#include "game/frontend/UI_ChangeTextForController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputDevices.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/frontend/ControllerPresence.h"

namespace wattle {

void UI_ChangeTextForController::onStart() {
    text = object().get<Text>();
    rich_text = object().get<RichText>();
    LastHasController = controllerAssigned();
    lastTouch_ = touchWanted();
    ChangeText();
}

bool UI_ChangeTextForController::touchWanted() const {
    return !TouchText.empty() && InputDevices::of(world()).touchInUse();
}

void UI_ChangeTextForController::onFrame() {
    bool has = controllerAssigned();
    bool touch = touchWanted();
    if (has == LastHasController && touch == lastTouch_)
        return;
    LastHasController = has;
    lastTouch_ = touch;
    ChangeText();
}

void UI_ChangeTextForController::ChangeText() {
    const std::string& chosen = LastHasController ? ControllerText
                                : lastTouch_      ? TouchText
                                                  : NoControllerText;
    if (text)
        text->text = chosen;
    else if (rich_text)
        rich_text->text = chosen;
}

void UI_ChangeTextForController::describe(TypeBuilder<UI_ChangeTextForController>& t) {
    t.field("ControllerText", &UI_ChangeTextForController::ControllerText)
        .field("NoControllerText", &UI_ChangeTextForController::NoControllerText)
        .field("TouchText", &UI_ChangeTextForController::TouchText)
        .field("LastHasController", &UI_ChangeTextForController::LastHasController)
        .operation("ChangeText", &UI_ChangeTextForController::ChangeText);
}

WATTLE_COMPONENT(UI_ChangeTextForController);

}  // namespace wattle

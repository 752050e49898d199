#include "game/frontend/UI_BackOnEscape.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/ActionInput.h"
#include "engine/ui/Button.h"

namespace wattle {

void UI_BackOnEscape::onAfterFrame() {
    if (!ActionInput::of(world()).keyReleased(ButtonKey))
        return;
    for (const ComponentRef<Button>& ref : BackButtons)
        if (Button* back = ref.get(); back && back->object().shown()) {
            back->click();
            return;  // one page a press
        }
}

void UI_BackOnEscape::describe(TypeBuilder<UI_BackOnEscape>& t) {
    t.field("ButtonKey", &UI_BackOnEscape::ButtonKey)
        .field("BackButtons", &UI_BackOnEscape::BackButtons);
}

WATTLE_COMPONENT(UI_BackOnEscape);

}  // namespace wattle

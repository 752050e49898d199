#include "game/flow/UI_TurnPrompt.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputDevices.h"
#include "engine/ui/Canvas.h"
#include "game/flow/GameController.h"
#include "game/state/GlobalVars.h"

namespace wattle {

void UI_TurnPrompt::onFrame() {
    World& w = world();
    const Canvas* canvas = w.service<Canvas>();
    bool upright = canvas && canvas->portrait() && InputDevices::of(w).touchInUse() &&
                   GlobalVars::ShowMobileControls;
    GameController* level = upright ? GameController::of(w) : nullptr;
    if (level && !GlobalVars::Paused)
        level->pause();
    bool show = upright && GlobalVars::Paused;
    if (show != shown_) {
        shown_ = show;
        logLine(show ? "Turn your phone sideways: the level waits, paused, for landscape"
                     : "The phone is sideways: the level waits on its pause panel");
    }
    if (SceneObject* prompt = Prompt.get())
        prompt->setShown(show);
}

void UI_TurnPrompt::describe(TypeBuilder<UI_TurnPrompt>& t) {
    t.field("Prompt", &UI_TurnPrompt::Prompt);
}

WATTLE_COMPONENT(UI_TurnPrompt);

}  // namespace wattle

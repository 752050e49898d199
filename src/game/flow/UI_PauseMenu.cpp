#include "game/flow/UI_PauseMenu.h"

#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/flow/GameController.h"
#include "game/state/GlobalVars.h"

namespace wattle {

void UI_PauseMenu::setUp() {
    if (setUp_)
        return;
    setUp_ = true;
    TheAudio = object().get<AudioPlayer>();
    if (SceneObject* options = GraphicsSettings.get())
        options->setShown(false);
}

void UI_PauseMenu::click() {
    if (AudioPlayer* audio = TheAudio.get())
        audio->playOneShot(ClickSound);
}

// The same state as resuming with the pause action: unpaused, time running, panel hidden.
void UI_PauseMenu::resume() {
    setUp();
    GlobalVars::Paused = false;
    world().clock().setTimeScale(1);
    object().setShown(false);
    click();
}

void UI_PauseMenu::ReturnToGame() {
    resume();
    logLine("Game Resumed");
}

void UI_PauseMenu::ReturnToTitle() {
    // Through the level's one exit, so a way out taken first in this frame (a death resolved)
    // is not overridden, and a Quit taken first is not either.
    GameController* level = GameController::of(world());
    if (level && level->leaving())
        return;
    resume();
    logLine("Game Quit");
    if (level)
        level->leaveFor("Title");
    else
        world().scenes().load("Title");
}

void UI_PauseMenu::ButtonClick_GraphicsOptions() {
    setUp();
    logLine("Graphics Options Clicked");
    if (SceneObject* options = GraphicsSettings.get())
        options->setShown(true);
    click();
}

void UI_PauseMenu::describe(TypeBuilder<UI_PauseMenu>& t) {
    t.field("ClickSound", &UI_PauseMenu::ClickSound)
        .field("GraphicsSettings", &UI_PauseMenu::GraphicsSettings)
        .operation("ReturnToGame", &UI_PauseMenu::ReturnToGame)
        .operation("ReturnToTitle", &UI_PauseMenu::ReturnToTitle)
        .operation("ButtonClick_GraphicsOptions", &UI_PauseMenu::ButtonClick_GraphicsOptions);
}

WATTLE_COMPONENT(UI_PauseMenu);

}  // namespace wattle

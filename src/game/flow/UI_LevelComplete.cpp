/*
 * Shows the level-complete panel and passes its Done button on to the GameController. Both onStart
 * and Open go through setUp, whose setUp_ flag lets the hiding happen only once.
 */
#include "game/flow/UI_LevelComplete.h"

#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/flow/GameController.h"

namespace wattle {

void UI_LevelComplete::setUp() {
    if (setUp_)
        return;
    setUp_ = true;
    TheAudio = object().get<AudioPlayer>();
    object().setShown(false);
    if (SceneObject* loading = LoadingScreen.get())
        loading->setShown(false);
}

void UI_LevelComplete::Open() {
    // Has to come before setShown(true), because the first setUp hides this same object.
    setUp();
    object().setShown(true);
    if (AudioPlayer* audio = TheAudio.get(); audio && CompleteSound)
        audio->playOneShot(CompleteSound);
    // Takes away a loading screen that an earlier Done may have left showing, so that it does not
    // cover the panel.
    if (SceneObject* loading = LoadingScreen.get())
        loading->setShown(false);
}

void UI_LevelComplete::ButtonClicked_Done() {
    // Shown before the controller is called, so the screen is already up when the change of level
    // begins.
    if (SceneObject* loading = LoadingScreen.get())
        loading->setShown(true);
    if (GameController* gc = gamecontroller.get())
        gc->LoadNextLevel();
    else
        logWarning("UI_LevelComplete on \"" + object().name() +
                   "\": gamecontroller is not set; Done leads nowhere");
}

void UI_LevelComplete::describe(TypeBuilder<UI_LevelComplete>& t) {
    t.field("CompleteSound", &UI_LevelComplete::CompleteSound)
        .field("gamecontroller", &UI_LevelComplete::gamecontroller)
        .field("LoadingScreen", &UI_LevelComplete::LoadingScreen)
        .operation("Open", &UI_LevelComplete::Open)
        .operation("ButtonClicked_Done", &UI_LevelComplete::ButtonClicked_Done);
}

WATTLE_COMPONENT(UI_LevelComplete);

}  // namespace wattle

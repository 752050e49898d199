/*
 * Turns the mobile controls off when the controller-mapping scene starts, and loads the title
 * scene when Continue is pressed.
 */
#include "game/frontend/ControllerMapperScreen.h"

#include "engine/audio/AudioPlayer.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/state/GlobalVars.h"

namespace wattle {

void ControllerMapperScreen::onStart() {
    GlobalVars::ShowMobileControls = false;  // a menu, like the splash and the title
}

void ControllerMapperScreen::ButtonClicked_Continue() {
    // The player is looked up at the click; without one only the sound is missing and the title
    // still loads.
    if (AudioPlayer* audio = object().get<AudioPlayer>())
        audio->playOneShot(ClickSound);
    world().scenes().load("Title");
}

void ControllerMapperScreen::describe(TypeBuilder<ControllerMapperScreen>& t) {
    t.field("ClickSound", &ControllerMapperScreen::ClickSound)
        .operation("ButtonClicked_Continue", &ControllerMapperScreen::ButtonClicked_Continue);
}

WATTLE_COMPONENT(ControllerMapperScreen);

}  // namespace wattle

/*
 * Starts a new game from the space key or the bound button: both go through ButtonClick, which
 * sets level 1 and three lives before it asks for the weapon selection, so that scene starts from
 * fresh values.
 */
#include "game/frontend/Title_PlayButton.h"

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/ActionInput.h"
#include "game/state/GlobalVars.h"

namespace wattle {

void Title_PlayButton::onFrame() {
    if (ActionInput::of(world()).keyPressed("space"))
        ButtonClick();
}

void Title_PlayButton::ButtonClick() {
    GlobalVars::Level = 1;
    GlobalVars::Lives = 3;
    world().scenes().load("WeaponSelect");
}

void Title_PlayButton::describe(TypeBuilder<Title_PlayButton>& t) {
    t.operation("ButtonClick", &Title_PlayButton::ButtonClick);
}

WATTLE_COMPONENT(Title_PlayButton);

}  // namespace wattle

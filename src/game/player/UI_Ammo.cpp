/*
 * Polls the live magazine counts each frame, so a shot or a swap needs no notification; the label
 * is looked up once, at start.
 */
#include "game/player/UI_Ammo.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RichText.h"
#include "game/flow/GameController.h"
#include "game/player/HudText.h"
#include "game/state/GlobalVars.h"

namespace wattle {

void UI_Ammo::onStart() {
    m_Text = object().get<RichText>();
}

void UI_Ammo::onFrame() {
    if (!m_Text)
        return;
    // Ammo2 belongs to the second weapon, Ammo to the pistol.
    m_Text->text = hudFormat(
        display, GameController::UsingSecondWeapon ? GlobalVars::Ammo2 : GlobalVars::Ammo);
}

void UI_Ammo::describe(TypeBuilder<UI_Ammo>&) {}

WATTLE_COMPONENT(UI_Ammo);

}  // namespace wattle

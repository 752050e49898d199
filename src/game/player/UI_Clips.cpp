/*
 * Refreshes the label found at start with the spare clip count, or with a fixed word while the
 * pistol is out.
 */
#include "game/player/UI_Clips.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RichText.h"
#include "game/flow/GameController.h"
#include "game/player/HudText.h"
#include "game/state/GlobalVars.h"

namespace wattle {

void UI_Clips::onStart() {
    m_Text = object().get<RichText>();
}

void UI_Clips::onFrame() {
    if (!m_Text)
        return;
    // Clips counts for the second weapon only, so the number stays hidden here even when it is
    // above 0.
    if (!GameController::UsingSecondWeapon) {
        m_Text->text = "Unlimited";
        return;
    }
    m_Text->text = hudFormat(display, GlobalVars::Clips);
}

void UI_Clips::describe(TypeBuilder<UI_Clips>&) {}

WATTLE_COMPONENT(UI_Clips);

}  // namespace wattle

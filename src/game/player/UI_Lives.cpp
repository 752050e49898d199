/*
 * Polls the remaining lives each frame and formats them into the label cached at start.
 */
#include "game/player/UI_Lives.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RichText.h"
#include "game/player/HudText.h"
#include "game/state/GlobalVars.h"

namespace wattle {

void UI_Lives::onStart() {
    m_Text = object().get<RichText>();
}

void UI_Lives::onFrame() {
    if (!m_Text)
        return;
    // Counts below 1 are floored, so -1 reads as 0.
    m_Text->text = hudFormat(display, GlobalVars::Lives < 1 ? 0 : GlobalVars::Lives);
}

void UI_Lives::describe(TypeBuilder<UI_Lives>&) {}

WATTLE_COMPONENT(UI_Lives);

}  // namespace wattle

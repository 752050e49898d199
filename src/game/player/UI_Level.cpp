/*
 * Formats GlobalVars::Level anew each frame into the label cached at start, so a level change
 * shows without any message.
 */
#include "game/player/UI_Level.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RichText.h"
#include "game/player/HudText.h"
#include "game/state/GlobalVars.h"

namespace wattle {

void UI_Level::onStart() {
    m_Text = object().get<RichText>();
}

void UI_Level::onFrame() {
    // Null when the object carries no RichText.
    if (!m_Text)
        return;
    m_Text->text = hudFormat(display, GlobalVars::Level);
}

void UI_Level::describe(TypeBuilder<UI_Level>&) {}

WATTLE_COMPONENT(UI_Level);

}  // namespace wattle

/*
 * Reads the same GlobalVars::Level as UI_Level but writes to a Text component, so an object
 * carrying only a RichText shows nothing here.
 */
#include "game/player/UI_WPS_Level.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/player/HudText.h"
#include "game/state/GlobalVars.h"

namespace wattle {

void UI_WPS_Level::onStart() {
    m_Text = object().get<Text>();
}

void UI_WPS_Level::onFrame() {
    if (!m_Text)
        return;
    m_Text->text = hudFormat(display, GlobalVars::Level);
}

void UI_WPS_Level::describe(TypeBuilder<UI_WPS_Level>&) {}

WATTLE_COMPONENT(UI_WPS_Level);

}  // namespace wattle

/*
 * Writes the grenade count each frame to the RichText found at start; without that component the
 * pointer stays null and the frame step does nothing.
 */
#include "game/player/UI_Grenades.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RichText.h"
#include "game/player/HudText.h"
#include "game/state/GlobalVars.h"

namespace wattle {

void UI_Grenades::onStart() {
    m_Text = object().get<RichText>();
}

void UI_Grenades::onFrame() {
    if (!m_Text)
        return;
    m_Text->text = hudFormat(display, GlobalVars::Grenades);
}

void UI_Grenades::describe(TypeBuilder<UI_Grenades>&) {}

WATTLE_COMPONENT(UI_Grenades);

}  // namespace wattle

/*
 * Shows GlobalVars::Turkeys, the count whose fall below 1 makes CanMove false; the label is looked
 * up once at start and refreshed each frame.
 */
#include "game/player/UI_Turkeys.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RichText.h"
#include "game/player/HudText.h"
#include "game/state/GlobalVars.h"

namespace wattle {

void UI_Turkeys::onStart() {
    m_Text = object().get<RichText>();
}

void UI_Turkeys::onFrame() {
    if (!m_Text)
        return;
    m_Text->text = hudFormat(display, GlobalVars::Turkeys);
}

void UI_Turkeys::describe(TypeBuilder<UI_Turkeys>&) {}

WATTLE_COMPONENT(UI_Turkeys);

}  // namespace wattle

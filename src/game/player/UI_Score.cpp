/*
 * Polls the score each frame rather than being told of changes; the label pointer is cached at
 * start and stays null without a RichText.
 */
#include "game/player/UI_Score.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RichText.h"
#include "game/player/HudText.h"
#include "game/state/GlobalVars.h"

namespace wattle {

void UI_Score::onStart() {
    m_Text = object().get<RichText>();
}

void UI_Score::onFrame() {
    if (!m_Text)
        return;
    m_Text->text = hudFormat(display, GlobalVars::Score);
}

void UI_Score::describe(TypeBuilder<UI_Score>&) {}

WATTLE_COMPONENT(UI_Score);

}  // namespace wattle

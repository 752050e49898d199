/*
 * Adds up frames until real time passes the end of the current period, then turns the sum into a
 * rate and writes it to the Text found on its own object at start.
 */
#include "game/frontend/FPSCounter.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/frontend/NumberFormat.h"
#include "game/state/GlobalVars.h"

namespace wattle {

void FPSCounter::onStart() {
    m_FpsNextPeriod = world().clock().realTime() + fpsMeasurePeriod;
    m_Text = object().get<Text>();
}

void FPSCounter::onFrame() {
    if (!GlobalVars::ShowFPS) {
        if (m_Text)
            m_Text->setEnabled(false);
        return;
    }
    if (m_Text)
        m_Text->setEnabled(true);
    m_FpsAccumulator += 1;
    if (world().clock().realTime() > m_FpsNextPeriod) {
        // Dividing by 0.5 doubles the count: 30 frames in one period show as 60.
        m_CurrentFps = static_cast<int>(m_FpsAccumulator / fpsMeasurePeriod);
        m_FpsAccumulator = 0;
        // Stepping from the old end, not from the present time, keeps a late frame from shifting
        // the periods that follow.
        m_FpsNextPeriod += fpsMeasurePeriod;
        if (m_Text)
            m_Text->text = fillFormat(display, m_CurrentFps);
    }
}

void FPSCounter::describe(TypeBuilder<FPSCounter>&) {}

WATTLE_COMPONENT(FPSCounter);

}  // namespace wattle

/*
 * Feeds the player's health to a slider every frame and colours the fill from the slider's
 * normalized value. The maximum is read once, at start.
 */
#include "game/player/HealthDisplay.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/state/GlobalVars.h"

namespace wattle {

void HealthDisplay::onStart() {
    if (Slider* slider = TheSlider.get())
        slider->maxValue = GlobalVars::PlayerHealthMax;
}

void HealthDisplay::onFrame() {
    Slider* slider = TheSlider.get();
    if (!slider)
        return;
    slider->setValue(GlobalVars::PlayerHealth);
    float t = slider->normalizedValue();
    // Both limits are strict: exactly 0.25 is yellow and exactly 0.5 is green.
    if (Image* fill = Fill.get())
        fill->color = t < 0.25f ? kRed : (t < 0.5f ? kYellow : kGreen);
}

void HealthDisplay::describe(TypeBuilder<HealthDisplay>& t) {
    t.field("TheSlider", &HealthDisplay::TheSlider)
        .field("Fill", &HealthDisplay::Fill)
        .field("Player", &HealthDisplay::Player);
}

WATTLE_COMPONENT(HealthDisplay);

}  // namespace wattle

#include "game/frontend/UI_GraphicOptions.h"

#include <cmath>

#include "engine/audio/AudioPlayer.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/ActionInput.h"
#include "engine/render/GraphicsQuality.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/state/GlobalVars.h"

namespace wattle {

// The widgets are filled without raising their change events, so opening the panel makes no
// click sound.
void UI_GraphicOptions::onStart() {
    if (Slider* s = TheSlider.get())
        s->setValueWithoutNotify(static_cast<float>(GlobalVars::GraphicsQuality));
    if (Toggle* t = ShowFPS.get())
        t->setIsOnWithoutNotify(GlobalVars::ShowFPS);
    // The record keeps this as a number, where 1 alone means inverted; Done writes back 0 or 1.
    if (Toggle* t = InvertY.get())
        t->setIsOnWithoutNotify(GlobalVars::InvertY == 1);
    TheAudio = object().get<AudioPlayer>();
    if (SceneObject* b = ButtonController.get())
        b->setShown(GlobalVars::player && GlobalVars::player->controllerCount() > 0);
}

void UI_GraphicOptions::click() {
    if (TheAudio)
        TheAudio->playOneShot(ClickSound);
}

void UI_GraphicOptions::OnSliderChange() {
    // Looked up again here, so the click does not depend on onStart having run.
    TheAudio = object().get<AudioPlayer>();
    // Truncation gives a whole level from any slider position: 2.9 selects level 2.
    if (Slider* s = TheSlider.get())
        GraphicsQuality::of(world()).setQualityLevel(static_cast<int>(std::trunc(s->value)), true);
    click();
}

// Plays the sound and no more; the toggle's state reaches GlobalVars in ButtonClicked_Done.
void UI_GraphicOptions::OnShowFPS() {
    if (!TheAudio)
        TheAudio = object().get<AudioPlayer>();
    click();
}

void UI_GraphicOptions::ButtonClicked_Controller() {
    if (SceneObject* window = ControllerMapping.get())
        window->setShown(true);
}

void UI_GraphicOptions::ButtonClicked_Done() {
    click();
    // The level the slider asked for: one held from the command line is the run's, not saved.
    GlobalVars::GraphicsQuality = GraphicsQuality::of(world()).requestedLevel();
    if (Toggle* t = ShowFPS.get())
        GlobalVars::ShowFPS = t->isOn;
    GlobalVars::InvertY = 0;
    if (Toggle* t = InvertY.get(); t && t->isOn)
        GlobalVars::InvertY = 1;
    object().setShown(false);
    GlobalVars::Save();
}

void UI_GraphicOptions::describe(TypeBuilder<UI_GraphicOptions>& t) {
    t.field("TheSlider", &UI_GraphicOptions::TheSlider)
        .field("ShowFPS", &UI_GraphicOptions::ShowFPS)
        .field("InvertY", &UI_GraphicOptions::InvertY)
        .field("ClickSound", &UI_GraphicOptions::ClickSound)
        .field("ControllerMapping", &UI_GraphicOptions::ControllerMapping)
        .field("ButtonController", &UI_GraphicOptions::ButtonController)
        .operation("OnSliderChange", &UI_GraphicOptions::OnSliderChange)
        .operation("OnShowFPS", &UI_GraphicOptions::OnShowFPS)
        .operation("ButtonClicked_Controller", &UI_GraphicOptions::ButtonClicked_Controller)
        .operation("ButtonClicked_Done", &UI_GraphicOptions::ButtonClicked_Done);
}

WATTLE_COMPONENT(UI_GraphicOptions);

}  // namespace wattle

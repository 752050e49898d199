#pragma once
// The options panel over the title screen and the pause panel: a graphics-quality slider that
// acts at once, toggles for the frame-rate counter and inverted look that take effect on Done, a
// button to the controller mapping (offered only with a controller assigned when the panel first
// shows), and Done, which commits, hides the panel and saves.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class AudioPlayer;
class Slider;
class Toggle;

class UI_GraphicOptions : public Component {
public:
    ComponentRef<Slider> TheSlider;  // index into the graphics-quality levels
    ComponentRef<Toggle> ShowFPS;
    ComponentRef<Toggle> InvertY;
    ClipRef ClickSound;
    // The controller-mapping window's object; showing it opens the window.
    ObjectRef ControllerMapping;
    ObjectRef ButtonController;

    void OnSliderChange();
    void OnShowFPS();
    void ButtonClicked_Controller();
    void ButtonClicked_Done();

    static void describe(TypeBuilder<UI_GraphicOptions>& t);

protected:
    void onStart() override;

private:
    void click();

    AudioPlayer* TheAudio = nullptr;
};

}  // namespace wattle

#pragma once
// The options panel's second page: volumes, look sensitivity and the stick's dead zone, field of
// view, fullscreen and vertical sync, the crosshair, and a way to the key and controller rebinding.
// It shows the settings of this run each time it opens. The volumes and the field of view act while
// their sliders move, so they are heard and seen as they change; Done applies the rest, hides the
// page and saves them all to their own file. There is no cancel.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class AudioPlayer;
class Slider;
class Toggle;

class UI_MoreOptions : public Component {
public:
    ComponentRef<Slider> MasterVolume;
    ComponentRef<Slider> EffectsVolume;
    ComponentRef<Slider> LookSensitivity;
    ComponentRef<Slider> StickDeadZone;
    ComponentRef<Slider> FieldOfView;
    ComponentRef<Toggle> Fullscreen;
    ComponentRef<Toggle> VSync;
    ComponentRef<Toggle> ShowCrosshair;
    ClipRef ClickSound;

    // Opens this page (bound to the options panel's "More" button).
    void ButtonClicked_Open();
    void ButtonClicked_Rebinding();
    void ButtonClicked_Done();
    // Bound to the sliders' change events: the new value is the run's and acts at once.
    void OnVolumeChange();
    void OnFieldOfViewChange();

    static void describe(TypeBuilder<UI_MoreOptions>& t);

protected:
    void onActivate() override;

private:
    void fill();
    void click();
};

}  // namespace wattle

#pragma once
// The options panel's second page: volumes, look sensitivity and the stick's dead zone, field of
// view, fullscreen and vertical sync, the crosshair, and a way to the key and controller rebinding.
// It shows the settings of this run each time it opens. The volumes and the field of view act while
// their sliders move, so they are heard and seen as they change; Done applies the rest, hides the
// page and saves them all to their own file. There is no cancel.
//
// Its widgets are the settings rows' (SettingRows.h): each row's widget is a field of this page
// under the name the row gives, and a row that acts at once gives the operation its widget calls.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"
#include "game/frontend/SettingRows.h"

namespace wattle {

class AudioPlayer;
class Slider;
class Toggle;

class UI_MoreOptions : public Component {
public:
    // A row's widget: a slider for a number, a toggle for a flag.
    struct SettingWidget {
        ComponentRef<Slider> slider;
        ComponentRef<Toggle> toggle;
    };
    std::array<SettingWidget, kSettingCount> Widgets;  // in the rows' order
    ClipRef ClickSound;

    // The rows' widgets by name, for code that drives the page.
    ComponentRef<Slider>& MasterVolume = Widgets[settingRowOfWidget("MasterVolume")].slider;
    ComponentRef<Slider>& EffectsVolume = Widgets[settingRowOfWidget("EffectsVolume")].slider;
    ComponentRef<Slider>& LookSensitivity = Widgets[settingRowOfWidget("LookSensitivity")].slider;
    ComponentRef<Slider>& StickDeadZone = Widgets[settingRowOfWidget("StickDeadZone")].slider;
    ComponentRef<Slider>& FieldOfView = Widgets[settingRowOfWidget("FieldOfView")].slider;
    ComponentRef<Toggle>& Fullscreen = Widgets[settingRowOfWidget("Fullscreen")].toggle;
    ComponentRef<Toggle>& VSync = Widgets[settingRowOfWidget("VSync")].toggle;
    ComponentRef<Toggle>& ShowCrosshair = Widgets[settingRowOfWidget("ShowCrosshair")].toggle;

    // Opens this page (bound to the options panel's "More" button).
    void ButtonClicked_Open();
    void ButtonClicked_Rebinding();
    void ButtonClicked_Done();
    // A row's live operation, called as its widget moves: the rows naming `operation` take their
    // widgets' values, which are the run's and act at once.
    void actLive(std::string_view operation);

    static void describe(TypeBuilder<UI_MoreOptions>& t);

protected:
    void onActivate() override;

private:
    void fill();
    // Row i's widget's value into `s`, when the widget is there.
    void read(std::size_t i, GameSettings& s) const;
    void click();
};

}  // namespace wattle

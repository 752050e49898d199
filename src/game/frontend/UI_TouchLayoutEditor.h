#pragma once
// The touch layout editor (More Options, "Touch controls"): the on-screen controls as they
// stand, to be dragged where the player wants them (the stick by its resting ring, within the
// stick's half of the screen); the one last touched takes the Size slider
// (75 to 150 percent), all of them the Opacity slider (20 to 100); Reset puts back the default
// layout. Every change is the run's at once (the settings' touch places), and Done saves the
// settings file and closes. Upright, it asks for the phone to be turned, as levels do.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"
#include "game/frontend/GameSettings.h"

namespace wattle {

class Slider;
class Text;

class UI_TouchLayoutEditor : public Component {
public:
    ObjectRef Preview;  // the on-screen controls, as in a level
    ObjectRef Panel;    // the sliders and buttons
    ObjectRef Turn;     // the caption shown upright instead
    ComponentRef<Slider> SizeSlider;
    ComponentRef<Slider> OpacitySlider;
    ComponentRef<Text> SizeLabel;
    ClipRef ClickSound;

    void ButtonClicked_Open();
    void ButtonClicked_Reset();
    void ButtonClicked_Done();
    void OnSizeChange();
    void OnOpacityChange();

    const std::string& selected() const { return selected_; }

    static void describe(TypeBuilder<UI_TouchLayoutEditor>& t);

protected:
    void onStart() override;
    void onFrame() override;

private:
    void click();
    void select(const std::string& place);
    void fill();

    std::string selected_ = "Fire";
    ObjectRef dragged_;
    float startX_ = 0, startY_ = 0;  // where the drag began, pixels
    TouchPlace startPlace_;
};

}  // namespace wattle

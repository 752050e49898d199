#pragma once
// The options of a phone in the player's hands, on the first options page where the screen is
// touched: aiming by tilting the phone (off at first) with its own sensitivity, and the buzz on
// a hurt, a kill or a blast nearby. A change is the run's at once and saved to the settings file.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class Slider;
class Toggle;

class UI_PhoneOptions : public Component {
public:
    ComponentRef<Toggle> TiltAim;
    ComponentRef<Slider> TiltSensitivity;
    ComponentRef<Toggle> Vibration;

    // Bound to the widgets' change events.
    void OnChange();

    static void describe(TypeBuilder<UI_PhoneOptions>& t);

protected:
    void onActivate() override;
};

}  // namespace wattle

#include "game/frontend/UI_PhoneOptions.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/frontend/GameSettings.h"

namespace wattle {

void UI_PhoneOptions::onActivate() {
    const GameSettings& s = GameSettings::current();
    if (Toggle* t = TiltAim.get())
        t->setIsOnWithoutNotify(s.tiltAim);
    if (Slider* w = TiltSensitivity.get())
        w->setValueWithoutNotify(s.tiltSensitivity);
    if (Toggle* t = Vibration.get())
        t->setIsOnWithoutNotify(s.vibration);
}

void UI_PhoneOptions::OnChange() {
    GameSettings& s = GameSettings::current();
    if (Toggle* t = TiltAim.get())
        s.tiltAim = t->isOn;
    if (Slider* w = TiltSensitivity.get())
        s.tiltSensitivity = w->value;
    if (Toggle* t = Vibration.get())
        s.vibration = t->isOn;
    s.clampToRanges();
    if (!gameSettingsPath().empty())
        saveGameSettings(gameSettingsPath(), s);
}

void UI_PhoneOptions::describe(TypeBuilder<UI_PhoneOptions>& t) {
    t.field("TiltAim", &UI_PhoneOptions::TiltAim)
        .field("TiltSensitivity", &UI_PhoneOptions::TiltSensitivity)
        .field("Vibration", &UI_PhoneOptions::Vibration)
        .operation("OnChange", &UI_PhoneOptions::OnChange);
}

WATTLE_COMPONENT(UI_PhoneOptions);

}  // namespace wattle

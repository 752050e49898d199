#pragma once
// The floating stick drawn: its child "Ring" where the thumb landed and "Knob" under the thumb,
// kept within the stick's travel; with no thumb on it, both rest faintly towards the zone's
// corner, where a thumb would go. The ring is the stick's full travel either way, its authored
// size at 100 percent: where it rests and its size are the touch layout's (the settings'
// "Stick" place), and the input devices are given that travel. They do the moving (the left
// half of the screen).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class UI_TouchStick : public Component {
public:
    Vec3 restPosition{170, 170, 0};  // the ring's centre at rest, reference pixels from the
                                     // zone's bottom left
    float restOpacity = 0.45f;

    static void describe(TypeBuilder<UI_TouchStick>& t);

protected:
    void onStart() override;
    void onFrame() override;

private:
    ObjectRef ring_, knob_;
    float ringSize_ = 0;  // the ring's authored size, reference pixels
};

}  // namespace wattle

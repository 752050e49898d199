#pragma once
// On a touch screen the weapon and arms in hand are drawn `touchScale` times their size, towards
// the screen's bottom right corner where they are held, so the on-screen buttons above them
// leave the whole weapon in view; with keys and mouse they are drawn as authored. On the
// object's camera.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class TouchHandFraming : public Component {
public:
    float touchScale = 0.8f;

    static void describe(TypeBuilder<TouchHandFraming>& t);

protected:
    void onFrame() override;
};

}  // namespace wattle

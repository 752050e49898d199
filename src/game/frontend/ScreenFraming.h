#pragma once
// Moves its object (a camera) where the screen's shape asks: to `portraitPosition` while the
// screen is taller than wide, to `compactPosition` on a wide screen laid out for fingers (a phone
// held sideways, where the controls take more of it), back to where it was authored otherwise.
// The weapon on its stand stays clear of the controls around it. Upright, a camera on the object
// keeps its own vertical view (not a wide screen's width, which would leave the weapon tiny).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class ScreenFraming : public Component {
public:
    Vec3 portraitPosition{0, 0, 0};
    Vec3 compactPosition{0, 0, 0};

    static void describe(TypeBuilder<ScreenFraming>& t);

protected:
    void onStart() override;
    void onFrame() override;

private:
    Vec3 authored_{0, 0, 0};
    float fitWidth_ = 0;  // the camera's authored fitWidthAspect
};

}  // namespace wattle

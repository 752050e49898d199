#pragma once
// Moves its object (a camera) to `portraitPosition` while the screen is taller than wide, and
// back to where it was authored otherwise: the weapon on its stand stays in the middle of an
// upright phone, where the narrower view would leave it at the edge.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class PortraitFraming : public Component {
public:
    Vec3 portraitPosition{0, 0, 0};

    static void describe(TypeBuilder<PortraitFraming>& t);

protected:
    void onStart() override;
    void onFrame() override;

private:
    Vec3 authored_{0, 0, 0};
};

}  // namespace wattle

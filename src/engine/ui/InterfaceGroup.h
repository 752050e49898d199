#pragma once
// A group of interface widgets (this object and its children) drawn with one opacity.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class InterfaceGroup : public Component {
public:
    float alpha = 1;  // 0 (invisible) to 1 (opaque); multiplies every widget's own alpha

    // Sets the opacity, clamped to 0..1.
    void setAlpha(float a) { alpha = clamp01(a); }

    static void describe(TypeBuilder<InterfaceGroup>& t);

protected:
    void onCreate() override { setAlpha(alpha); }
};

}  // namespace wattle

#pragma once
// An image widget: a rectangle filled with one colour (full-screen overlays, panel backgrounds).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class Image : public Component {
public:
    Color color{1, 1, 1, 1};
    float cornerRadius = 0;  // reference pixels; half the shorter side draws a disc

    static void describe(TypeBuilder<Image>& t);
};

}  // namespace wattle

#pragma once
// A menu that lays itself out again where the screen is small for the fingers on it: where the
// interface is drawn larger than its design fits (a phone), the object's shown children are set
// out in reading order as rows, in as many columns as the room asks, centred in the object's
// rectangle. A control with a label to its left keeps it there when the column is wide enough,
// above it otherwise; a plain decoration (an image with nothing on it) is left out. Elsewhere
// the authored places hold.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class UIFlow : public Component {
public:
    float gap = 14;        // reference pixels between rows
    float columnGap = 32;  // reference pixels between columns
    float margin = 16;     // reference pixels kept free inside the rectangle's edges
    // Set out anew on every touch screen, a tablet's too (a page whose touch-only rows have no
    // authored place).
    bool onTouch = false;

    static void describe(TypeBuilder<UIFlow>& t);
};

}  // namespace wattle

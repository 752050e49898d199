#pragma once
// Where a widget sits on the screen. Its object's local position (x right, y up) is an offset in
// reference pixels from its anchor: a point of the parent widget's rectangle (or of the screen),
// given as fractions (0,0 bottom left, 1,1 top right), or a span of it (anchorMax). A size of 0 on
// an axis takes the widget kind's own size (a label its text, a plain image its parent's whole
// extent).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class UIRect : public Component {
public:
    Vec3 anchor{0.5f, 0.5f, 0};  // x, y fractions of the parent rectangle
    Vec3 pivot{0.5f, 0.5f, 0};   // x, y fractions of this rectangle placed on the anchor
    Vec3 size{0, 0, 0};          // x, y reference pixels; 0 = the kind's own
    // With x and y at 0 or more, the rectangle spans from `anchor` to this corner of the parent
    // (fractions, like anchor), growing by `size` on each axis: a zone that keeps its share of
    // any screen.
    Vec3 anchorMax{-1, -1, 0};
    // Where the interface is drawn larger than its design fits (a phone: Canvas::compact), a
    // widget given a compact place sits there instead: anchored (and pivoted) at
    // `compactAnchor` of its parent, `compactPosition` reference pixels from it, with no span.
    // `portraitAnchor` and `portraitPosition`, where set, hold on a screen taller than wide.
    // An anchor's x below 0 means none is given.
    Vec3 compactAnchor{-1, -1, 0};
    Vec3 compactPosition{0, 0, 0};
    Vec3 portraitAnchor{-1, -1, 0};
    Vec3 portraitPosition{0, 0, 0};

    static void describe(TypeBuilder<UIRect>& t);
};

}  // namespace wattle

#include "engine/ui/UIRect.h"

namespace wattle {

void UIRect::describe(TypeBuilder<UIRect>& t) {
    t.field("anchor", &UIRect::anchor)
        .field("pivot", &UIRect::pivot)
        .field("size", &UIRect::size)
        .field("anchorMax", &UIRect::anchorMax)
        .field("compactAnchor", &UIRect::compactAnchor)
        .field("compactPosition", &UIRect::compactPosition)
        .field("portraitAnchor", &UIRect::portraitAnchor)
        .field("portraitPosition", &UIRect::portraitPosition);
}

WATTLE_COMPONENT(UIRect);

}  // namespace wattle

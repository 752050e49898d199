#include "engine/ui/UIFlow.h"

namespace wattle {

void UIFlow::describe(TypeBuilder<UIFlow>& t) {
    t.field("gap", &UIFlow::gap)
        .field("columnGap", &UIFlow::columnGap)
        .field("margin", &UIFlow::margin)
        .field("onTouch", &UIFlow::onTouch);
}

WATTLE_COMPONENT(UIFlow);

}  // namespace wattle

#include "engine/ui/UIFlow.h"

namespace wattle {

void UIFlow::describe(TypeBuilder<UIFlow>& t) {
    t.field("gap", &UIFlow::gap)
        .field("columnGap", &UIFlow::columnGap)
        .field("margin", &UIFlow::margin);
}

WATTLE_COMPONENT(UIFlow);

}  // namespace wattle

#include "engine/render/DetailGroup.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace wattle {

int DetailGroup::levelAt(float distance) const {
    int level = 0;
    while (level < static_cast<int>(distances.size()) &&
           distance >= distances[static_cast<std::size_t>(level)])
        ++level;
    return level;
}

void DetailGroup::onCreate() {
    for (std::size_t i = 0; i < distances.size(); ++i)
        if (!(distances[i] > 0) || (i > 0 && !(distances[i] > distances[i - 1]))) {
            logWarning("object \"" + objectPath(object()) +
                       "\": DetailGroup distances must be positive and ascending; drawn at full "
                       "detail");
            distances.clear();
            return;
        }
}

void DetailGroup::describe(TypeBuilder<DetailGroup>& t) {
    t.field("distances", &DetailGroup::distances)
        .field("shadowDistance", &DetailGroup::shadowDistance);
}

WATTLE_COMPONENT(DetailGroup);

}  // namespace wattle

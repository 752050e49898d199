#include "game/frontend/ControllerMappingRow.h"

#include "engine/core/SceneObject.h"
#include "game/frontend/ControllerMappingWindow.h"

namespace wattle {

void ControllerMappingRow::ButtonClicked_Choose() {
    if (auto* window = object().getInParent<ControllerMappingWindow>())
        window->chooseRow(Row);
}

void ControllerMappingRow::describe(TypeBuilder<ControllerMappingRow>& t) {
    t.field("Row", &ControllerMappingRow::Row)
        .operation("ButtonClicked_Choose", &ControllerMappingRow::ButtonClicked_Choose);
}

WATTLE_COMPONENT(ControllerMappingRow);

}  // namespace wattle

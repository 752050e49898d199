#include "game/frontend/ShowHideMobileControlls.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/state/GlobalVars.h"

namespace wattle {

void ShowHideMobileControlls::onStart() {
    const auto& children = object().children();
    if (children.empty()) {
        logWarning("ShowHideMobileControlls on \"" + object().name() +
                   "\": no child to show as the touch controls");
        return;
    }
    MobileControls = children.front()->ref();
}

void ShowHideMobileControlls::onFrame() {
    if (SceneObject* group = MobileControls.get())
        group->setShown(GlobalVars::ShowMobileControls);
}

void ShowHideMobileControlls::describe(TypeBuilder<ShowHideMobileControlls>&) {}

WATTLE_COMPONENT(ShowHideMobileControlls);

}  // namespace wattle

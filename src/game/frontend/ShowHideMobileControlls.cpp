#include "game/frontend/ShowHideMobileControlls.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputDevices.h"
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

// Shown while the level asks for them, on a platform where touch is in use (a touch screen, or
// a touch come lately on one without).
void ShowHideMobileControlls::onFrame() {
    if (SceneObject* group = MobileControls.get())
        group->setShown(GlobalVars::ShowMobileControls && InputDevices::of(world()).touchInUse());
}

void ShowHideMobileControlls::describe(TypeBuilder<ShowHideMobileControlls>&) {}

WATTLE_COMPONENT(ShowHideMobileControlls);

}  // namespace wattle

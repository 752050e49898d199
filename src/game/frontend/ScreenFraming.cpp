#include "game/frontend/ScreenFraming.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace wattle {

void ScreenFraming::onStart() {
    authored_ = object().localPosition();
}

void ScreenFraming::onFrame() {
    const Canvas* canvas = world().service<Canvas>();
    Vec3 at = authored_;
    if (canvas && canvas->portrait())
        at = portraitPosition;
    else if (canvas && canvas->compact())
        at = compactPosition;
    object().setLocalPosition(at);
}

void ScreenFraming::describe(TypeBuilder<ScreenFraming>& t) {
    t.field("portraitPosition", &ScreenFraming::portraitPosition)
        .field("compactPosition", &ScreenFraming::compactPosition);
}

WATTLE_COMPONENT(ScreenFraming);

}  // namespace wattle

#include "game/frontend/PortraitFraming.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace wattle {

void PortraitFraming::onStart() {
    authored_ = object().localPosition();
}

void PortraitFraming::onFrame() {
    const Canvas* canvas = world().service<Canvas>();
    bool upright = canvas && canvas->portrait();
    object().setLocalPosition(upright ? portraitPosition : authored_);
}

void PortraitFraming::describe(TypeBuilder<PortraitFraming>& t) {
    t.field("portraitPosition", &PortraitFraming::portraitPosition);
}

WATTLE_COMPONENT(PortraitFraming);

}  // namespace wattle

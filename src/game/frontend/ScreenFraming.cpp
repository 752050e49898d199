#include "game/frontend/ScreenFraming.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace wattle {

void ScreenFraming::onStart() {
    authored_ = object().localPosition();
    if (const Camera* camera = object().get<Camera>())
        fitWidth_ = camera->fitWidthAspect;
}

void ScreenFraming::onFrame() {
    const Canvas* canvas = world().service<Canvas>();
    Vec3 at = authored_;
    if (canvas && canvas->portrait())
        at = portraitPosition;
    else if (canvas && canvas->compact())
        at = compactPosition;
    object().setLocalPosition(at);
    if (Camera* camera = object().get<Camera>())
        camera->fitWidthAspect = canvas && canvas->portrait() ? 0 : fitWidth_;
}

void ScreenFraming::describe(TypeBuilder<ScreenFraming>& t) {
    t.field("portraitPosition", &ScreenFraming::portraitPosition)
        .field("compactPosition", &ScreenFraming::compactPosition);
}

WATTLE_COMPONENT(ScreenFraming);

}  // namespace wattle

#include "game/player/TouchHandFraming.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace wattle {

void TouchHandFraming::onFrame() {
    Camera* camera = object().get<Camera>();
    if (!camera)
        return;
    const Canvas* canvas = world().service<Canvas>();
    camera->viewModelScale = canvas && canvas->screen().touch ? touchScale : 1;
}

void TouchHandFraming::describe(TypeBuilder<TouchHandFraming>& t) {
    t.field("touchScale", &TouchHandFraming::touchScale);
}

WATTLE_COMPONENT(TouchHandFraming);

}  // namespace wattle

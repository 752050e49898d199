#include "game/frontend/UI_TouchStick.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputDevices.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"
#include "game/frontend/GameSettings.h"

namespace wattle {

namespace {
// Puts a widget's centre at a point of the screen (pixels), from its parent's top left.
void centreAt(SceneObject& o, const ScreenRect& parent, float scale, float x, float y) {
    UIRect* rect = o.get<UIRect>();
    if (!rect || scale <= 0)
        return;
    rect->anchor = {0, 1, 0};
    rect->pivot = {0.5f, 0.5f, 0};
    o.setLocalPosition({(x - parent.x) / scale, -(y - parent.y) / scale, 0});
}
}  // namespace

void UI_TouchStick::onStart() {
    if (SceneObject* r = object().findChild("Ring")) {
        ring_ = r->ref();
        if (const UIRect* rect = r->get<UIRect>())
            ringSize_ = rect->size.x;
    }
    if (SceneObject* k = object().findChild("Knob"))
        knob_ = k->ref();
}

void UI_TouchStick::onFrame() {
    const Canvas* canvas = world().service<Canvas>();
    SceneObject* ring = ring_.get();
    SceneObject* knob = knob_.get();
    if (!canvas || !ring || !knob)
        return;
    std::optional<ScreenRect> zone = canvas->rectOf(object());
    if (!zone)
        return;
    const float s = canvas->scale();
    InputDevices& devices = InputDevices::of(world());
    const GameSettings& settings = GameSettings::current();
    const TouchPlace place = settings.touchPlace("Stick").value_or(TouchPlace{});
    // The ring is as wide as the stick's full travel, either way.
    if (ringSize_ > 0 && s > 0 && canvas->height() > 0)
        devices.setStickRadius(ringSize_ * place.size * s / 2 /
                               static_cast<float>(canvas->height()));
    const float travel = devices.bindings().stickRadius * static_cast<float>(canvas->height());
    if (UIRect* r = ring->get<UIRect>(); r && s > 0)
        r->size = {2 * travel / s, 2 * travel / s, 0};
    float cx = 0, cy = 0, fx = 0, fy = 0;
    if (devices.touchStickActive(cx, cy, fx, fy)) {
        float px = cx * static_cast<float>(canvas->width());
        float py = cy * static_cast<float>(canvas->height());
        float kx = fx * static_cast<float>(canvas->width()) - px;
        float ky = fy * static_cast<float>(canvas->height()) - py;
        float length = std::sqrt(kx * kx + ky * ky);
        if (length > travel && length > 0) {
            kx *= travel / length;
            ky *= travel / length;
        }
        centreAt(*ring, *zone, s, px, py);
        centreAt(*knob, *zone, s, px + kx, py + ky);
        object().setOpacity(settings.touchOpacity);
        return;
    }
    float rx = zone->x + (restPosition.x + place.x) * s;
    float ry = zone->y + zone->h - (restPosition.y + place.y) * s;
    centreAt(*ring, *zone, s, rx, ry);
    centreAt(*knob, *zone, s, rx, ry);
    object().setOpacity(restOpacity * settings.touchOpacity);
}

void UI_TouchStick::describe(TypeBuilder<UI_TouchStick>& t) {
    t.field("restPosition", &UI_TouchStick::restPosition)
        .field("restOpacity", &UI_TouchStick::restOpacity);
}

WATTLE_COMPONENT(UI_TouchStick);

}  // namespace wattle

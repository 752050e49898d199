#include "game/frontend/UI_TouchButton.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputDevices.h"
#include "engine/ui/Image.h"
#include "engine/ui/RadialProgress.h"
#include "engine/ui/UIRect.h"
#include "game/frontend/GameSettings.h"
#include "game/weapons/Shoot.h"

namespace wattle {

namespace {
constexpr float kPressedGrowth = 1.08f;
}

void UI_TouchButton::onStart() {
    if (Image* image = object().get<Image>()) {
        authored_ = image->color;
        radius_ = image->cornerRadius;
    }
    if (UIRect* rect = object().get<UIRect>())
        size_ = rect->size;
    position_ = object().localPosition();
    if (SceneObject* c = object().findChild("Cooldown"))
        cooldown_ = c->ref();
}

void UI_TouchButton::onFrame() {
    bool held = InputDevices::of(world()).touchHeld(Action);
    if (Image* image = object().get<Image>()) {
        Color c = authored_;
        if (held)
            c = {c.r + (1 - c.r) * 0.35f, c.g + (1 - c.g) * 0.35f, c.b + (1 - c.b) * 0.35f,
                 std::min(1.0f, c.a * 1.8f)};
        image->color = c;
    }
    const GameSettings& settings = GameSettings::current();
    const std::optional<TouchPlace> place = settings.touchPlace(Place);
    const float size = (place ? place->size : 1) * (held ? kPressedGrowth : 1);
    if (UIRect* rect = object().get<UIRect>())
        rect->size = {size_.x * size, size_.y * size, 0};
    if (Image* image = object().get<Image>())
        image->cornerRadius = radius_ * size;  // a round button stays round at any size
    object().setLocalPosition(place ? Vec3{position_.x + place->x, position_.y + place->y, 0}
                                    : position_);
    object().setOpacity(settings.touchOpacity);
    SceneObject* cooldown = cooldown_.get();
    if (!cooldown)
        return;
    const Shoot* shoot = world().firstActive<Shoot>();
    float left = shoot ? shoot->reloadTimer() : 0;
    if (left <= 0)
        reloadLength_ = 0;
    else
        reloadLength_ = std::max(reloadLength_, left);
    if (RadialProgress* ring = cooldown->get<RadialProgress>())
        ring->value = reloadLength_ > 0 ? 100 * left / reloadLength_ : 0;
    cooldown->setShown(left > 0);
}

void UI_TouchButton::describe(TypeBuilder<UI_TouchButton>& t) {
    t.field("Action", &UI_TouchButton::Action).field("Place", &UI_TouchButton::Place);
}

WATTLE_COMPONENT(UI_TouchButton);

}  // namespace wattle

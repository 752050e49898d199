#include "engine/ui/UiFocus.h"

#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace wattle {

namespace {
constexpr float kSliderSteps = 20;  // a key press moves a slider a twentieth of its range
}

const Interactive* UiFocus::at(float x, float y) const {
    const auto& items = canvas_.interactive();
    // The last drawn is on top.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->enabled && it->rect.contains(x, y) && it->object)
            return &*it;
    return nullptr;
}

const Interactive* UiFocus::find(const ObjectRef& o) const {
    for (const Interactive& i : canvas_.interactive())
        if (i.object == o && i.object)
            return &i;
    return nullptr;
}

void UiFocus::refresh() {
    if (canvas_.focused && !find(canvas_.focused))
        canvas_.focused = {};
}

void UiFocus::pointerMove(float x, float y) {
    const Interactive* hit = at(x, y);
    canvas_.hovered = hit ? hit->object : ObjectRef{};
    if (dragging_)
        if (const Interactive* s = find(canvas_.pressed))
            dragSlider(*s, x);
}

void UiFocus::pointerDown(float x, float y) {
    const Interactive* hit = at(x, y);
    canvas_.pressed = hit ? hit->object : ObjectRef{};
    canvas_.hovered = canvas_.pressed;
    dragging_ = hit && hit->kind == Interactive::Kind::Slider;
    if (dragging_)
        dragSlider(*hit, x);
}

bool UiFocus::pointerUp(float x, float y) {
    const Interactive* hit = at(x, y);
    bool clicked = false;
    if (hit && !dragging_ && hit->object == canvas_.pressed)
        clicked = activate(*hit);
    canvas_.pressed = {};
    dragging_ = false;
    return clicked;
}

void UiFocus::dragSlider(const Interactive& item, float x) {
    Slider* slider = item.object->get<Slider>();
    if (!slider || !slider->interactable || item.rect.w <= 0)
        return;
    slider->setNormalizedValue((x - item.rect.x) / item.rect.w);
}

bool UiFocus::activate(const Interactive& item) {
    SceneObject* o = item.object.get();
    if (!o)
        return false;
    if (item.kind == Interactive::Kind::Button)
        if (Button* b = o->get<Button>())
            return b->click();
    if (item.kind == Interactive::Kind::Toggle)
        if (Toggle* t = o->get<Toggle>())
            return t->click();
    return false;
}

void UiFocus::navigate(Direction d) {
    refresh();
    const Interactive* from = find(canvas_.focused);
    const auto& items = canvas_.interactive();
    if (!from) {
        // Nothing focused yet: the first enabled widget, top to bottom, left to right.
        const Interactive* best = nullptr;
        for (const Interactive& i : items)
            if (i.enabled &&
                (!best || i.rect.cy() < best->rect.cy() - 1 ||
                 (std::abs(i.rect.cy() - best->rect.cy()) <= 1 && i.rect.cx() < best->rect.cx())))
                best = &i;
        if (best)
            canvas_.focused = best->object;
        return;
    }
    if (from->kind == Interactive::Kind::Slider &&
        (d == Direction::Left || d == Direction::Right)) {
        if (Slider* s = from->object->get<Slider>(); s && s->interactable) {
            float step = s->wholeNumbers ? 1 : (s->maxValue - s->minValue) / kSliderSteps;
            s->setValue(s->value + (d == Direction::Right ? step : -step));
        }
        return;
    }
    float dx = d == Direction::Right ? 1 : d == Direction::Left ? -1 : 0;
    float dy = d == Direction::Down ? 1 : d == Direction::Up ? -1 : 0;
    const Interactive* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Interactive& i : items) {
        if (&i == from || !i.enabled)
            continue;
        float vx = i.rect.cx() - from->rect.cx(), vy = i.rect.cy() - from->rect.cy();
        float along = vx * dx + vy * dy;
        if (along <= 1)
            continue;  // not in that direction
        float across = std::abs(vx * dy - vy * dx);
        // Straight ahead beats nearer but off to the side.
        float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = &i;
        }
    }
    if (best)
        canvas_.focused = best->object;
}

bool UiFocus::submit() {
    refresh();
    if (const Interactive* f = find(canvas_.focused))
        return activate(*f);
    return false;
}

}  // namespace wattle

#include "engine/ui/UiFocus.h"

#include <algorithm>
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
    canvas_.pointerX = x;
    canvas_.pointerY = y;
    const Interactive* hit = at(x, y);
    canvas_.hovered = hit ? hit->object : ObjectRef{};
    if (dragging_)
        if (const Interactive* s = find(canvas_.pressed))
            dragSlider(*s, x);
}

void UiFocus::pointerDown(float x, float y) {
    canvas_.pointerX = x;
    canvas_.pointerY = y;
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
    const ScreenRect& f = from->rect;
    bool horizontal = d == Direction::Left || d == Direction::Right;
    float sign = d == Direction::Right || d == Direction::Down ? 1.0f : -1.0f;
    const Interactive* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Interactive& i : items) {
        if (&i == from || !i.enabled)
            continue;
        const ScreenRect& r = i.rect;
        float vx = r.cx() - f.cx(), vy = r.cy() - f.cy();
        float ahead = horizontal ? vx * sign : vy * sign;
        // Its far edge must lie further that way than ours: a wide slider above a checkbox is
        // not to the checkbox's right.
        float farEdge = horizontal ? (sign > 0 ? r.x + r.w - (f.x + f.w) : f.x - r.x)
                                   : (sign > 0 ? r.y + r.h - (f.y + f.h) : f.y - r.y);
        if (ahead <= 1 || farEdge <= 0)
            continue;
        // In line (the rectangles overlap across the direction), or within 45 degrees of it.
        float gapAcross = horizontal ? std::max({0.0f, r.y - (f.y + f.h), f.y - (r.y + r.h)})
                                     : std::max({0.0f, r.x - (f.x + f.w), f.x - (r.x + r.w)});
        float sideways = std::abs(horizontal ? vy : vx);
        if (gapAcross > 0 && sideways >= ahead)
            continue;
        // Out of line, it must lie wholly that way: a slider in the row above that starts where
        // a checkbox starts is not to the checkbox's right, however far it reaches.
        float nearEdge = horizontal ? (sign > 0 ? r.x - (f.x + f.w) : f.x - (r.x + r.w))
                                    : (sign > 0 ? r.y - (f.y + f.h) : f.y - (r.y + r.h));
        if (gapAcross > 0 && nearEdge < 0)
            continue;
        // The gap to cross that way, with a step off to the side counting double.
        float gapAhead = horizontal ? std::max({0.0f, r.x - (f.x + f.w), f.x - (r.x + r.w)})
                                    : std::max({0.0f, r.y - (f.y + f.h), f.y - (r.y + r.h)});
        float score = gapAhead + 2 * gapAcross + 0.01f * ahead;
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

#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/EventInvoke.h"

namespace wattle {

float Slider::constrain(float v) const {
    // A range authored upside down still holds the value between its two ends.
    float lo = std::min(minValue, maxValue);
    float hi = std::max(minValue, maxValue);
    if (std::isnan(v))
        v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) {
        float wlo = std::ceil(lo), whi = std::floor(hi);
        // A range with no whole number inside gives the nearest one.
        v = wlo <= whi ? std::clamp(std::round(v), wlo, whi) : std::round(v);
    }
    return v;
}

void Slider::setValue(float v) {
    float next = constrain(v);
    if (next == value)
        return;
    value = next;
    invokeEvent(onValueChanged, "Slider \"" + object().name() + "\" onValueChanged");
}

float Slider::normalizedValue() const {
    if (maxValue == minValue)
        return 0;
    return clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float t) {
    setValue(minValue + clamp01(t) * (maxValue - minValue));
}

void Slider::describe(TypeBuilder<Slider>& t) {
    t.field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("value", &Slider::value)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("interactable", &Slider::interactable)
        .field("onValueChanged", &Slider::onValueChanged)
        .field("fill", &Slider::fill);
}

WATTLE_COMPONENT(Slider);

}  // namespace wattle

/*
 * Keeps a slider's number within its range and turns it into a track fraction or a label. Both
 * setters go through constrain(), and setNormalizedValue() ends in setValue(), so dragging and
 * direct setting share one clamp and one change event.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/SceneObject.h"
#include "engine/ui/EventInvoke.h"

namespace wattle {

float Slider::constrain(float v) const {
    // A range authored upside down still holds the value between its two ends.
    float lo = std::min(minValue, maxValue);
    float hi = std::max(minValue, maxValue);
    // std::clamp would let NaN through, and NaN never equals itself, so each later set would count
    // as a change.
    if (std::isnan(v))
        v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) {
        // Rounding alone could leave the range: in 0.5..3.5, 3.5 rounds to 4 and is brought back
        // to 3.
        float wlo = std::ceil(lo), whi = std::floor(hi);
        // A range with no whole number inside gives the nearest one.
        v = wlo <= whi ? std::clamp(std::round(v), wlo, whi) : std::round(v);
    }
    return v;
}

void Slider::setValue(float v) {
    float next = constrain(v);
    // Compared after constraining, so pushing past an end the slider already rests on raises
    // nothing.
    if (next == value)
        return;
    value = next;
    invokeEvent(onValueChanged, "Slider \"" + object().name() + "\" onValueChanged");
}

float Slider::normalizedValue() const {
    // Avoids dividing by zero; a reversed range still works, as 10..0 at 7.5 gives 0.25.
    if (maxValue == minValue)
        return 0;
    return clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float t) {
    setValue(minValue + clamp01(t) * (maxValue - minValue));
}

std::string Slider::valueLabel() const {
    std::size_t at = valueFormat.find("{0}");
    if (at == std::string::npos)
        return valueFormat;
    int decimals = std::clamp(valueDecimals, 0, 6);
    double shown = static_cast<double>(value) * valueScale;
    // With scale 100 and no decimals, 0.756 is cut to 75 but rounds to 76.
    if (valueCut) {
        double unit = std::pow(10.0, decimals);
        // A hair over the cut so 0.3 x 100 shows as 30, not 29.
        shown = std::trunc(shown * unit + (shown < 0 ? -1e-6 : 1e-6)) / unit;
    }
    char number[64];
    std::snprintf(number, sizeof number, "%.*f", decimals, shown);
    std::string out = valueFormat;
    out.replace(at, 3, number);
    return out;
}

void Slider::describe(TypeBuilder<Slider>& t) {
    t.field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("value", &Slider::value)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("interactable", &Slider::interactable)
        .field("onValueChanged", &Slider::onValueChanged)
        .field("fill", &Slider::fill)
        .field("valueFormat", &Slider::valueFormat)
        .field("valueScale", &Slider::valueScale)
        .field("valueDecimals", &Slider::valueDecimals)
        .field("valueCut", &Slider::valueCut);
}

WATTLE_COMPONENT(Slider);

}  // namespace wattle

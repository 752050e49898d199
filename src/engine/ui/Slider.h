#pragma once
// A slider over a range: its value stays within minValue..maxValue (whole numbers only when
// asked), and every change raises its change event.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class Slider : public Component {
public:
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    bool interactable = true;
    EventBinding onValueChanged;
    // An object drawn as the filled part (a health bar's fill image): laid out over the slider's
    // left part, as wide as the value's fraction. Without one the slider draws its own fill.
    ObjectRef fill;
    // The value written beside the track: "{0}" in valueFormat is replaced by value x valueScale
    // with valueDecimals decimals (cut toward zero with valueCut, else rounded). Empty: no number.
    std::string valueFormat;
    float valueScale = 1;
    int valueDecimals = 0;
    bool valueCut = false;

    // Sets the value, clamped to the range and rounded to the nearest whole number when
    // wholeNumbers is set; a change runs the change event (after the value is set).
    void setValue(float v);
    // The same without raising the event.
    void setValueWithoutNotify(float v) { value = constrain(v); }
    // The value as a fraction of the range, 0..1 (0 for an empty range).
    float normalizedValue() const;
    void setNormalizedValue(float t);
    // The text beside the track, or "" without a valueFormat.
    std::string valueLabel() const;

    static void describe(TypeBuilder<Slider>& t);

protected:
    // An authored value outside the range is brought into it, silently.
    void onCreate() override { value = constrain(value); }

private:
    float constrain(float v) const;
};

}  // namespace wattle

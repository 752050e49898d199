#include "engine/input/Bindings.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/input/KeyNames.h"

namespace wattle {

using Json = nlohmann::json;

std::string Binding::label() const {
    if (direction == 0)
        return name;
    return name + (direction < 0 ? " -" : " +");
}

Binding* BindingSet::find(std::string_view label) {
    for (Binding& b : bindings)
        if (b.label() == label)
            return &b;
    return nullptr;
}

const Binding* BindingSet::find(std::string_view label) const {
    return const_cast<BindingSet*>(this)->find(label);
}

namespace {
struct Setting {
    const char* key;
    float BindingSet::*field;
    float min, max;
};
constexpr Setting kSettings[] = {
    {"mouseSensitivity", &BindingSet::mouseSensitivity, kMinSensitivity, kMaxSensitivity},
    {"stickSensitivity", &BindingSet::stickSensitivity, kMinSensitivity, kMaxSensitivity},
    {"touchSensitivity", &BindingSet::touchSensitivity, kMinSensitivity, kMaxSensitivity},
    {"deadZone", &BindingSet::deadZone, 0.0f, kMaxDeadZone},
};
}  // namespace

bool readBindings(const std::string& text, const BindingSet& defaults, BindingSet& out,
                  std::string& why) {
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        why = "is not a JSON object";
        return false;
    }
    BindingSet set = defaults;
    for (auto& [key, value] : doc.items()) {
        if (key == "bindings") {
            if (!value.is_object()) {
                why = "\"bindings\" is not an object of lists";
                return false;
            }
            for (auto& [label, inputs] : value.items()) {
                Binding* b = set.find(label);
                if (!b) {
                    why = "\"bindings\" names no action or axis \"" + label + "\"";
                    return false;
                }
                if (!inputs.is_array()) {
                    why = "\"bindings\".\"" + label + "\" is not a list of key names";
                    return false;
                }
                b->inputs.clear();
                for (const Json& input : inputs) {
                    if (!input.is_string() || !isInputName(input.get<std::string>())) {
                        why = "\"bindings\".\"" + label + "\" holds " + input.dump() +
                              ", which is no key or button name";
                        return false;
                    }
                    b->inputs.push_back(input.get<std::string>());
                }
            }
            continue;
        }
        const Setting* setting = nullptr;
        for (const Setting& s : kSettings)
            if (key == s.key)
                setting = &s;
        if (!setting) {
            why = "has an unknown field \"" + key + "\"";
            return false;
        }
        if (!value.is_number() || !std::isfinite(value.get<double>()) ||
            value.get<double>() < setting->min || value.get<double>() > setting->max) {
            why = "\"" + key + "\" is " + value.dump() + ", not a number from " +
                  Json(setting->min).dump() + " to " + Json(setting->max).dump();
            return false;
        }
        set.*(setting->field) = value.get<float>();
    }
    out = std::move(set);
    return true;
}

std::string writeBindings(const BindingSet& set) {
    Json doc = Json::object();
    Json bindings = Json::object();
    for (const Binding& b : set.bindings) bindings[b.label()] = b.inputs;
    doc["bindings"] = std::move(bindings);
    for (const Setting& s : kSettings) doc[s.key] = set.*(s.field);
    return doc.dump(2) + "\n";
}

}  // namespace wattle

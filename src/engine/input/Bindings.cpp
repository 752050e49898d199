#include "engine/input/Bindings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/TextFile.h"
#include "engine/input/KeyNames.h"

namespace wattle {

using Json = nlohmann::json;

// The sign separates the two halves of an axis: a name "turn" with direction -1 gives "turn -",
// with 1 "turn +", and with 0 plain "turn". Changing this format orphans the entries of files
// already written.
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
    // The non-const search changes nothing, and its result is returned as const again, so the cast
    // does not open the set to writes.
    return const_cast<BindingSet*>(this)->find(label);
}

namespace {
struct Setting {
    const char* key;
    float BindingSet::*field;
    float min, max;
};
// Drives both reading and writing: a row added here is range-checked on load and written on save
// without further code.
constexpr Setting kSettings[] = {
    {"mouseSensitivity", &BindingSet::mouseSensitivity, kMinSensitivity, kMaxSensitivity},
    {"stickSensitivity", &BindingSet::stickSensitivity, kMinSensitivity, kMaxSensitivity},
    {"touchSensitivity", &BindingSet::touchSensitivity, kMinSensitivity, kMaxSensitivity},
    {"deadZone", &BindingSet::deadZone, 0.0f, kMaxDeadZone},
};
}  // namespace

namespace {

// A float as it was written: 0.9, not 0.8999999761581421.
std::string shortest(float v) {
    char text[64];
    // to_chars writes no terminating zero, so the string is built up to the returned end.
    auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed).ptr;
    return std::string(text, end);
}

// The "bindings" object: each label's list of inputs over its default.
void readInputs(const Json& value, BindingSet& set, std::vector<std::string>& notes) {
    if (!value.is_object()) {
        notes.push_back("\"bindings\" is not an object of lists; the default bindings kept");
        return;
    }
    for (auto& [label, inputs] : value.items()) {
        Binding* b = set.find(label);
        if (!b) {
            notes.push_back("\"bindings\" names no action or axis \"" + briefText(label) +
                            "\"; kept in the file, unused");
            set.otherBindings[label] = inputs.dump();
            continue;
        }
        if (!inputs.is_array()) {
            notes.push_back("\"bindings\".\"" + label +
                            "\" is not a list of key names; its default kept");
            continue;
        }
        std::vector<std::string> read;
        for (const Json& input : inputs) {
            if (input.is_string() && isInputName(input.get<std::string>())) {
                read.push_back(input.get<std::string>());
                continue;
            }
            notes.push_back("\"bindings\".\"" + label + "\" holds " + briefText(input.dump()) +
                            ", which is no key or button name; skipped");
        }
        // Nothing it names is an input (a typing slip, another version's names): losing the
        // defaults would leave the action unplayable, and the next save would make it so for good.
        if (read.empty() && !inputs.empty()) {
            notes.push_back("\"bindings\".\"" + label +
                            "\" names no known input; its defaults kept");
            continue;
        }
        b->inputs = std::move(read);
    }
}

// One look setting, clamped to its range. The range's ends are floats (0.9 is 0.89999998),
// so the file's number is compared as the float it becomes: a stated end is inside the range.
void readSetting(const Setting& s, const Json& value, BindingSet& set,
                 std::vector<std::string>& notes) {
    if (!value.is_number() || !std::isfinite(value.get<double>())) {
        notes.push_back(std::string("\"") + s.key + "\" is " + briefText(value.dump()) +
                        ", not a number; the default kept");
        return;
    }
    double d = std::clamp(value.get<double>(), -1e30, 1e30);
    float v = static_cast<float>(d);
    float kept = std::clamp(v, s.min, s.max);
    if (kept != v)
        notes.push_back(std::string("\"") + s.key + "\" is " + value.dump() + ", outside " +
                        shortest(s.min) + " to " + shortest(s.max) + "; clamped to " +
                        shortest(kept));
    set.*(s.field) = kept;
}
}  // namespace

Result<BindingSet> readBindings(const std::string& text, const BindingSet& defaults,
                                std::vector<std::string>* notesOut) {
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return fail("is not a JSON object");
    std::vector<std::string> notes;
    BindingSet set = defaults;
    set.otherFields.clear();
    set.otherBindings.clear();
    for (auto& [key, value] : doc.items()) {
        if (key == "bindings") {
            readInputs(value, set, notes);
            continue;
        }
        const Setting* setting = nullptr;
        for (const Setting& s : kSettings)
            if (key == s.key)
                setting = &s;
        if (setting && defaults.lookSettingsInFile) {
            readSetting(*setting, value, set, notes);
            continue;
        }
        if (setting)
            notes.push_back("\"" + key +
                            "\" is the settings file's (the options page); ignored here");
        set.otherFields[key] = value.dump();
    }
    if (notesOut)
        *notesOut = std::move(notes);
    return set;
}

std::string writeBindings(const BindingSet& set) {
    Json doc = Json::object();
    Json bindings = Json::object();
    for (const Binding& b : set.bindings) bindings[b.label()] = b.inputs;
    for (auto& [label, text] : set.otherBindings)
        if (!bindings.contains(label))
            bindings[label] = Json::parse(text, nullptr, false);
    doc["bindings"] = std::move(bindings);
    if (set.lookSettingsInFile)
        for (const Setting& s : kSettings) doc[s.key] = set.*(s.field);
    for (auto& [key, text] : set.otherFields)
        if (!doc.contains(key))
            doc[key] = Json::parse(text, nullptr, false);
    return doc.dump(2) + "\n";
}

}  // namespace wattle

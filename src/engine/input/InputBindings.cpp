// The devices' bindings: read from and written to the bindings file, changed by the keys window.
#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/ActionInput.h"
#include "engine/input/InputDevices.h"
#include "engine/input/KeyNames.h"
#include "platform/files/Files.h"

namespace wattle {

void InputDevices::setDefaults(BindingSet defaults) {
    refreshActions(true);  // nothing held survives a change of bindings
    defaults_ = std::move(defaults);
    bindings_ = defaults_;
    loadBindings();
}

bool InputDevices::loadBindings() {
    bindings_ = defaults_;
    refused_ = false;
    if (path_.empty())
        return true;
    FileRead read = readRegularFile(path_, kMaxSettingsFileBytes);
    if (read.status == FileRead::Status::Missing)
        return true;
    if (read.refused()) {
        refused_ = true;
        Log::line("Bindings file " + path_ + " " + read.why +
                  "; using the default bindings, and they are not saved");
        return false;
    }
    std::string why = read.why;
    std::vector<std::string> notes;
    if (read.ok()) {
        Result<BindingSet> parsed = readBindings(read.text, defaults_, &notes);
        if (parsed) {
            bindings_ = std::move(*parsed);
            for (const std::string& note : notes)
                Log::warning("Bindings file " + path_ + ": " + note);
            return true;
        }
        why = parsed.error();
    }
    std::string error, aside = moveFileAside(path_, error);
    Log::warning(
        "Bindings file " + path_ + " " + why +
        (aside.empty() ? "; could not move it aside (" + error + ")" : "; kept as " + aside) +
        "; using the default bindings");
    return false;
}

bool InputDevices::saveBindings() {
    if (path_.empty() || refused_)
        return false;
    std::string error;
    if (!writeFileAtomically(path_, writeBindings(bindings_), error)) {
        Log::warning("Bindings file " + error);
        return false;
    }
    return true;
}

bool InputDevices::rebind(std::string_view label, const std::string& input) {
    Binding* target = bindings_.find(label);
    if (!target || !isInputName(input))
        return false;
    // A key replaces the binding's keys, a mouse button its mouse buttons, a controller button
    // its controller buttons: each device keeps one, and the others stay as they were.
    auto device = [](std::string_view i) {
        return isPadInputName(i) ? 2 : isMouseInputName(i) ? 1 : 0;
    };
    for (Binding& b : bindings_.bindings) std::erase(b.inputs, input);
    std::erase_if(target->inputs, [&](const std::string& i) { return device(i) == device(input); });
    target->inputs.push_back(input);
    refreshActions(false);
    return true;
}

void InputDevices::restoreDefaults() {
    std::map<std::string, std::string> kept = std::move(bindings_.otherFields);
    bindings_ = defaults_;
    bindings_.otherFields = std::move(kept);
    refreshActions(false);
}

void InputDevices::setMouseSensitivity(float v) {
    bindings_.mouseSensitivity = std::clamp(v, kMinSensitivity, kMaxSensitivity);
}
void InputDevices::setStickSensitivity(float v) {
    bindings_.stickSensitivity = std::clamp(v, kMinSensitivity, kMaxSensitivity);
}
void InputDevices::setTouchSensitivity(float v) {
    bindings_.touchSensitivity = std::clamp(v, kMinSensitivity, kMaxSensitivity);
}
void InputDevices::setDeadZone(float v) {
    bindings_.deadZone = std::clamp(v, 0.0f, kMaxDeadZone);
}

std::string bindingsPathBeside(const std::string& prefsPath) {
    return fileBesidePrefs(prefsPath, "bindings");
}

}  // namespace wattle

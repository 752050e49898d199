/*
 * Backs a rebinding screen: it turns the device bindings into display rows, walks a selection over
 * them and lets the next pressed input replace one. It holds no bindings itself; reads and changes
 * go through the world's InputDevices. A rebinding spans two moments: beginRebind leaves a
 * callback with the devices, and a later input event runs it. Waiting and Status carry the
 * progress between them.
 */
#include "engine/input/ControllerMapping.h"

#include "engine/core/World.h"
#include "engine/input/InputDevices.h"
#include "engine/input/InputNames.h"
#include "engine/input/KeyNames.h"

namespace wattle {

InputDevices& ControllerMapping::devices() const {
    return InputDevices::of(world());
}

std::vector<ControllerMapping::Row> ControllerMapping::rows() const {
    std::vector<Row> out;
    for (const Binding& b : devices().bindings().bindings) {
        Row row;
        row.label = b.label();
        for (const std::string& i : b.inputs) {
            bool pad = isPadInputName(i);
            std::string& list = pad ? row.buttons : row.keys;
            // The separator is added once the list has something in it, so two names read "a, b"
            // and a lone one has no comma.
            list += (list.empty() ? "" : ", ") + i;
            (pad ? row.buttonList : row.keyList).push_back(i);
        }
        out.push_back(std::move(row));
    }
    return out;
}

bool ControllerMapping::beginRebind(const std::string& label) {
    // Checked before anything is set, so an unknown label leaves Waiting, Status and a capture
    // already pending as they were.
    if (!devices().bindings().find(label))
        return false;
    Waiting = true;
    Status = "Press a key or button for " + humanBindingLabel(label) + " (Escape cancels)";
    // The label is captured by value because the callback runs from a later event, when the
    // caller's string may be gone. An empty input means Escape.
    devices().captureNextInput([this, label](const std::string& input) {
        Waiting = false;
        if (input.empty()) {
            Status = "Rebinding cancelled";
            return;
        }
        devices().rebind(label, input);
        Status = humanBindingLabel(label) + " is now " + humanInputName(input);
    });
    return true;
}

void ControllerMapping::cancelRebind() {
    if (!Waiting)
        return;
    devices().cancelCapture();
    Waiting = false;
    Status = "Rebinding cancelled";
}

void ControllerMapping::restoreDefaults() {
    // A pending capture has to go first, or the next key pressed would still rebind over the
    // restored defaults.
    cancelRebind();
    devices().restoreDefaults();
    Status = "Default bindings restored";
}

bool ControllerMapping::save() {
    bool ok = devices().saveBindings();
    Status = ok ? "Bindings saved" : "The bindings could not be saved";
    return ok;
}

void ControllerMapping::SelectNext() {
    int n = static_cast<int>(devices().bindings().bindings.size());
    if (n > 0)
        Selected = (Selected + 1) % n;
}

void ControllerMapping::SelectPrevious() {
    int n = static_cast<int>(devices().bindings().bindings.size());
    // Adding n before the step keeps the sum from going negative: with 3 rows, row 0 gives (0 + 3
    // - 1) % 3 = 2, the last.
    if (n > 0)
        Selected = (Selected + n - 1) % n;
}

void ControllerMapping::BeginRebind() {
    const auto& all = devices().bindings().bindings;
    // Selected is a public field, so it is checked against the current list before it is used as
    // an index.
    if (Selected >= 0 && Selected < static_cast<int>(all.size()))
        beginRebind(all[static_cast<std::size_t>(Selected)].label());
}

// Looks the service up directly, since devices() would create one during teardown if none existed.
void ControllerMapping::onDestroy() {
    // The capture holds this component; it must not outlive it.
    if (Waiting)
        if (auto* d = world().service<InputDevices>())
            d->cancelCapture();
}

void ControllerMapping::describe(TypeBuilder<ControllerMapping>& t) {
    t.field("Selected", &ControllerMapping::Selected)
        .field("Waiting", &ControllerMapping::Waiting)
        .field("Status", &ControllerMapping::Status)
        .operation("SelectNext", &ControllerMapping::SelectNext)
        .operation("SelectPrevious", &ControllerMapping::SelectPrevious)
        .operation("BeginRebind", &ControllerMapping::BeginRebind)
        .operation("CancelRebind", &ControllerMapping::CancelRebind)
        .operation("RestoreDefaults", &ControllerMapping::RestoreDefaults)
        .operation("Save", &ControllerMapping::Save);
}

WATTLE_COMPONENT(ControllerMapping);

}  // namespace wattle

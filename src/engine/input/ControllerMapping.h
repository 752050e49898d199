#pragma once
// The model of the controller-mapping window: every binding with its current keys and buttons,
// rebinding by pressing the new key or button, the defaults back, and saving. Its operations
// take no arguments, so interface buttons can call them; a scene carries it as a component.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class InputDevices;

class ControllerMapping : public Component {
public:
    // The row the buttons act on (0 = the first binding) and what a label shows about it.
    int Selected = 0;
    bool Waiting = false;  // a rebinding waits for its key or button
    std::string Status;

    struct Row {
        std::string label;                             // "Fire", "Move Horizontal +"
        std::string keys;                              // keyboard and mouse, comma separated
        std::string buttons;                           // controller buttons and triggers
        std::vector<std::string> keyList, buttonList;  // the same, one name each
    };
    std::vector<Row> rows() const;

    // The next key or button pressed becomes the binding's (a key its key, a mouse button its
    // mouse button, a controller button its controller button); Escape cancels. False for an
    // unknown label.
    bool beginRebind(const std::string& label);
    void cancelRebind();
    void restoreDefaults();
    bool save();

    // Interface operations.
    void SelectNext();
    void SelectPrevious();
    void BeginRebind();  // the selected row
    void CancelRebind() { cancelRebind(); }
    void RestoreDefaults() { restoreDefaults(); }
    void Save() { save(); }

    static void describe(TypeBuilder<ControllerMapping>& t);

protected:
    void onDestroy() override;

private:
    InputDevices& devices() const;
};

}  // namespace wattle

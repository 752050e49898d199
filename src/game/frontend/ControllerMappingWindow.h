#pragma once
// The controller-mapping window's face: one row per binding, in three columns (the action, its
// keys and mouse buttons, its controller buttons) under human names, the selected row marked, the
// window's status line, and the buttons' operations (select next or previous, rebind, restore the
// defaults, save, close), each with the click sound. The bindings themselves are the
// ControllerMapping component's, on the same object; the window keeps no copy.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class ControllerMapping;
class SceneObject;
class Text;

class ControllerMappingWindow : public Component {
public:
    ObjectRef Rows;  // the lines are made as its children, top to bottom
    ComponentRef<Text> StatusText;
    ClipRef ClickSound;
    float RowSpacing = 30;  // reference pixels between two lines
    int FontSize = 22;      // pixels at the reference screen height
    float RowWidth = 1040;  // reference pixels
    // Where the keys and the buttons columns begin, as fractions of the row's width (the action
    // begins at its left edge).
    float KeysColumn = 0.25f;
    float ButtonsColumn = 0.6f;
    Color RowColour{0.85f, 0.85f, 0.85f, 1};
    Color SelectedColour{1.0f, 0.55f, 0.1f, 1};
    Color SelectedBacking{1.0f, 0.55f, 0.1f, 0.18f};

    void ButtonClicked_Next();
    void ButtonClicked_Previous();
    void ButtonClicked_Rebind();
    void ButtonClicked_RestoreDefaults();
    void ButtonClicked_Save();
    // Hides the window (a rebinding still waiting is cancelled).
    void ButtonClicked_Close();
    // A row was clicked: its binding is the selected one (a rebinding still waiting for another
    // is cancelled).
    void chooseRow(int row);

    static void describe(TypeBuilder<ControllerMappingWindow>& t);

protected:
    void onStart() override;
    void onFrame() override;
    void onDeactivate() override;

private:
    ControllerMapping* mapping() const;
    void click();
    void refresh();
    SceneObject& makeRow(SceneObject& parent, std::size_t index);
};

}  // namespace wattle

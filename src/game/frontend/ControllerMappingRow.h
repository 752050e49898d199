#pragma once
// One line of the controller-mapping window as a button: a click, a tap or the pad's A on it
// chooses its binding as the one the window's buttons act on.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class ControllerMappingRow : public Component {
public:
    int Row = 0;  // the binding's index, 0 for the first

    void ButtonClicked_Choose();

    static void describe(TypeBuilder<ControllerMappingRow>& t);
};

}  // namespace wattle

#pragma once
// The controller-mapping scene's way on: Continue opens the title screen.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class ControllerMapperScreen : public Component {
public:
    ClipRef ClickSound;

    void ButtonClicked_Continue();

    static void describe(TypeBuilder<ControllerMapperScreen>& t);

protected:
    void onStart() override;
};

}  // namespace wattle

#pragma once
// Shows an object only while the player has a game controller assigned, from the first frame on
// and again whenever a controller is connected or disconnected.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class UI_RequireController : public Component {
public:
    ObjectRef WhichObject;
    bool HasController = false;

    static void describe(TypeBuilder<UI_RequireController>& t);

protected:
    void onStart() override;
    void onFrame() override;

private:
    void apply();
};

}  // namespace wattle

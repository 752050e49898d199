#pragma once
// Heads-up display: the on-screen Reload, Grenade and Swap buttons, each shown only while it can
// do something.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class UI_GameButtons : public Component {
public:
    ObjectRef Grenades;
    ObjectRef SwapWeapon;
    ObjectRef Reload;

    static void describe(TypeBuilder<UI_GameButtons>& t);

protected:
    void onFrame() override;
};

}  // namespace wattle

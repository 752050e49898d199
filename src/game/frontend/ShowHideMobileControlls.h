#pragma once
// Shows the group of on-screen touch controls (the first child of this object) only while the
// global record asks for them (in levels, not on menus) and touch is in use on this device.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class ShowHideMobileControlls : public Component {
public:
    ObjectRef MobileControls;  // found at start

    static void describe(TypeBuilder<ShowHideMobileControlls>& t);

protected:
    void onStart() override;
    void onFrame() override;
};

}  // namespace wattle

#pragma once
// Hides its object where the screen is touched and no keyboard is to be expected (a phone, a
// tablet): what makes sense only on a desktop, such as the keys window or vertical sync.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class DesktopOnly : public Component {
public:
    static void describe(TypeBuilder<DesktopOnly>& t);

protected:
    void onStart() override;
};

}  // namespace wattle

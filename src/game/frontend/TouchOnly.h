#pragma once
// Hides its object where the screen is not touched: what only a touch screen needs, such as the
// touch layout editor's button.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class TouchOnly : public Component {
public:
    static void describe(TypeBuilder<TouchOnly>& t);

protected:
    void onStart() override;
};

}  // namespace wattle

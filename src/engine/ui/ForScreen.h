#pragma once
// A widget for one kind of screen only: with `touch` set, drawn (and pressed) only where fingers
// use the screen (the touch layout editor's button, aiming by tilting); unset, only where they
// do not (the keys window, vertical sync). Decided at each layout, so it follows the screen.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class ForScreen : public Component {
public:
    bool touch = true;

    static void describe(TypeBuilder<ForScreen>& t);
};

}  // namespace wattle

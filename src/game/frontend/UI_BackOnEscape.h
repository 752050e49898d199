#pragma once
// Escape backs out of the page on top of a stack of pages (the options, their second page, the
// keys window): it presses that page's own Done or Back button, so the page beneath comes back
// as that button leaves it. It acts after every frame step, so whatever else reads the same
// Escape in this frame (the level's pause toggle) still sees the page up and lets it be.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class Button;

class UI_BackOnEscape : public Component {
public:
    std::string ButtonKey = "escape";  // a raw key name of the action-input service
    // The pages' Done or Back buttons, the topmost page first: the first one shown is pressed.
    std::vector<ComponentRef<Button>> BackButtons;

    static void describe(TypeBuilder<UI_BackOnEscape>& t);

protected:
    void onAfterFrame() override;
};

}  // namespace wattle

#pragma once
// Lets a key or controller button press the interface button on this object: its release runs
// the button's click event, even when the button does not react to clicks.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class Button;

class ControllerButtonClick : public Component {
public:
    std::string ButtonKey = "space";  // a raw key name of the action-input service

    static void describe(TypeBuilder<ControllerButtonClick>& t);

protected:
    void onStart() override;
    void onFrame() override;

private:
    Button* TheButton = nullptr;
};

}  // namespace wattle

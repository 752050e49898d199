#pragma once
// An on-screen button as the player sees it: where the touch layout (the settings) puts it, at
// the size and opacity chosen there; brighter and a little larger while a finger holds its
// action; and, with a child "Cooldown" (a radial progress), that ring shading the button for the
// reload under way.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class UI_TouchButton : public Component {
public:
    std::string Action;  // the action a finger on it holds
    std::string Place;   // its key in the touch layout: "Fire", "Reload", ...

    static void describe(TypeBuilder<UI_TouchButton>& t);

protected:
    void onStart() override;
    void onFrame() override;

private:
    Color authored_{1, 1, 1, 1};
    float radius_ = 0;  // the image's authored rounding
    Vec3 size_{0, 0, 0};
    Vec3 position_{0, 0, 0};
    ObjectRef cooldown_;
    float reloadLength_ = 0;  // the timer's value as the reload under way began
};

}  // namespace wattle

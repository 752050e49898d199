#pragma once
// Heads-up display: shows the magazine of the weapon in hand on its own rich-text label, every
// frame (paused too).
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class RichText;

class UI_Ammo : public Component {
public:
    static constexpr const char* display = "Ammo: {0}";

    static void describe(TypeBuilder<UI_Ammo>& t);

protected:
    void onStart() override;
    void onFrame() override;

private:
    RichText* m_Text = nullptr;
};

}  // namespace wattle

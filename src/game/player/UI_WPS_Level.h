#pragma once
// Heads-up display: shows the level about to be played, on the weapon-selection screen on its own
// text label, every frame (paused too).
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class Text;

class UI_WPS_Level : public Component {
public:
    static constexpr const char* display = "Level: {0}";

    static void describe(TypeBuilder<UI_WPS_Level>& t);

protected:
    void onStart() override;
    void onFrame() override;

private:
    Text* m_Text = nullptr;
};

}  // namespace wattle

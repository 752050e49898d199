#pragma once
// Heads-up display: shows spare clips of the second weapon; the pistol's are unlimited on its own
// rich-text label, every frame (paused too).
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class RichText;

class UI_Clips : public Component {
public:
    static constexpr const char* display = "x {0}";

    static void describe(TypeBuilder<UI_Clips>& t);

protected:
    void onStart() override;
    void onFrame() override;

private:
    RichText* m_Text = nullptr;
};

}  // namespace wattle

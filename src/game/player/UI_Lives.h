#pragma once
// Heads-up display: shows lives left; none shown as 0 after the last death on its own rich-text
// label, every frame (paused too).
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class RichText;

class UI_Lives : public Component {
public:
    static constexpr const char* display = "x {0}";

    static void describe(TypeBuilder<UI_Lives>& t);

protected:
    void onStart() override;
    void onFrame() override;

private:
    RichText* m_Text = nullptr;
};

}  // namespace wattle

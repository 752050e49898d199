#pragma once
// Heads-up display: shows the level being played on its own rich-text label, every frame
// (paused too).
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class RichText;

class UI_Level : public Component {
public:
    static constexpr const char* display = "Level: {0}";

    static void describe(TypeBuilder<UI_Level>& t);

protected:
    void onStart() override;
    void onFrame() override;

private:
    RichText* m_Text = nullptr;
};

}  // namespace wattle

#pragma once
// Heads-up display: shows the score on its own rich-text label, every frame
// (paused too).
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class RichText;

class UI_Score : public Component {
public:
    static constexpr const char* display = "Score: {0}";

    static void describe(TypeBuilder<UI_Score>& t);

protected:
    void onStart() override;
    void onFrame() override;

private:
    RichText* m_Text = nullptr;
};

}  // namespace wattle

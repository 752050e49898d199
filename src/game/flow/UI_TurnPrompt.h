#pragma once
// Levels play in landscape. On a touch screen held upright the level is paused as the pause
// button pauses it (the pause panel waits beneath) and `Prompt` asks for the phone to be
// turned; turned, the prompt goes and the pause panel is there to resume from.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class UI_TurnPrompt : public Component {
public:
    ObjectRef Prompt;  // the caption and its backdrop, shown while the screen is upright

    static void describe(TypeBuilder<UI_TurnPrompt>& t);

protected:
    void onFrame() override;

private:
    bool shown_ = false;
};

}  // namespace wattle

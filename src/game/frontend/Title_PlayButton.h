#pragma once
// A play button that starts a game at once: no sound, no overlay, no delay.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class Title_PlayButton : public Component {
public:
    void ButtonClick();

    static void describe(TypeBuilder<Title_PlayButton>& t);

protected:
    void onFrame() override;
};

}  // namespace wattle

#pragma once
// The pause panel: resume, quit to the title screen, or open the options over it.
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class AudioPlayer;

class UI_PauseMenu : public Component {
public:
    ClipRef ClickSound;
    ObjectRef GraphicsSettings;  // the options panel, shown over this one

    void ReturnToGame();
    void ReturnToTitle();
    void ButtonClick_GraphicsOptions();

    static void describe(TypeBuilder<UI_PauseMenu>& t);

protected:
    void onStart() override { setUp(); }

private:
    // Runs once, before the panel's first frame or its first button, whichever comes first.
    void setUp();
    void click();
    void resume();

    ComponentRef<AudioPlayer> TheAudio;
    bool setUp_ = false;
};

}  // namespace wattle

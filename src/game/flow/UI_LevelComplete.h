#pragma once
// The level-complete panel: opened by the level controller when the last turkey is dead; its
// Done button leads on to the next level.
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class AudioPlayer;
class GameController;

class UI_LevelComplete : public Component {
public:
    ClipRef CompleteSound;
    ComponentRef<GameController> gamecontroller;
    ObjectRef LoadingScreen;

    // Shows the panel with its fanfare.
    void Open();
    // Bound to the Done button: the loading screen covers the display, then the next level.
    void ButtonClicked_Done();

    // The panel has been set up and shows; the controller pays the bonus only while it does not.
    bool showing() const { return setUp_ && isActiveAndEnabled(); }

    static void describe(TypeBuilder<UI_LevelComplete>& t);

protected:
    void onStart() override { setUp(); }

private:
    // Hides the panel and the loading screen. Runs once, before the first frame or the first
    // Open, whichever comes first, so an Open is never undone by a late set-up.
    void setUp();

    ComponentRef<AudioPlayer> TheAudio;
    bool setUp_ = false;
};

}  // namespace wattle

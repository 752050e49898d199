#pragma once
// The level-complete panel: opened by the level controller when the last turkey is dead; its
// Done button leads on to the next level.
#include <string>

#include "engine/audio/AudioPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class AudioPlayer;
class GameController;
class Text;

// The level-completion bonus, part by part, each at the moment of completion.
struct LevelBonus {
    int health = 0;  // for the health left
    int ammo = 0;    // for the second weapon's shots (or knives) left
    int kits = 0;    // for the kits still lying in the level
    int total() const { return health + ammo + kits; }
};

class UI_LevelComplete : public Component {
public:
    ClipRef CompleteSound;
    ComponentRef<GameController> gamecontroller;
    ObjectRef LoadingScreen;
    // The result's labels; each one's authored text is its format, "{0}" standing for the value.
    ComponentRef<Text> LevelScore;
    ComponentRef<Text> HealthBonus;
    ComponentRef<Text> AmmoBonus;
    ComponentRef<Text> KitsBonus;
    ComponentRef<Text> Total;

    // Shows the panel with its fanfare.
    void Open();
    // Fills the result's labels: the points of this level before the bonus, the bonus's parts
    // and the score with the bonus paid. The level controller calls it just before Open.
    void ShowResult(int levelScore, const LevelBonus& bonus, int total);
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
    // The labels' authored formats, read at set-up, in the order of the fields above.
    std::string formats_[5];
};

}  // namespace wattle

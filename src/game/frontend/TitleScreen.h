#pragma once
// The title screen: the best score and the version, the saved graphics quality applied, a review
// prompt asked for, and the Play, Options and More Games buttons. Play (or the space key) starts a
// game one second later in the weapon-selection screen. On a desktop a Quit button, and on every
// platform Escape, ask whether to quit.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class AudioPlayer;
class RichText;
class Text;

class TitleScreen : public Component {
public:
    ObjectRef GraphicsSettings;  // the options panel
    ClipRef ClickSound;
    ObjectRef LoadingScreen;
    ComponentRef<RichText> HighScore;
    ComponentRef<RichText> VersionText;
    // The store's search for the publisher's games.
    std::string MoreGamesUri = "https://play.google.com/store/search?q=pub%3AKelvore&c=apps";
    ObjectRef QuitButton;           // hidden where the platform leaves quitting to the system
    ObjectRef QuitDialog;           // "Quit the game?" with Quit and Stay
    ComponentRef<Text> StatusText;  // one line, e.g. when no address can be opened here
    // Shown on StatusText when nothing here can open MoreGamesUri.
    std::string CannotOpenText = "No browser or store can be opened here: look for Kelvore games";

    static constexpr const char* display = "High Score: {0:n0}";

    void ButtonClick_Play();
    void ButtonClick_GraphicsOptions();
    void ButtonClick_MoreGames();
    void ButtonClick_Quit();         // asks first
    void ButtonClick_QuitConfirm();  // ends the program
    void ButtonClick_QuitCancel();

    bool gameStarting() const { return GameStarting; }
    float startGameTime() const { return StartGameTime; }

    static void describe(TypeBuilder<TitleScreen>& t);

protected:
    void onStart() override;
    void onFrame() override;

private:
    void click();

    AudioPlayer* TheAudio = nullptr;
    bool GameStarting = false;
    float StartGameTime = 1.0f;  // seconds between Play and the weapon selection; never reset
};

}  // namespace wattle

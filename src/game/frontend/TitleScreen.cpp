#include "game/frontend/TitleScreen.h"

#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/ActionInput.h"
#include "engine/render/GraphicsQuality.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/frontend/NumberFormat.h"
#include "game/state/GlobalVars.h"
#include "platform/AddressOpener.h"
#include "platform/AppExit.h"
#include "platform/AppVersion.h"
#include "platform/RateThisApp.h"

namespace wattle {

void TitleScreen::onStart() {
    GlobalVars::ShowMobileControls = false;
    GlobalVars::Save();
    if (SceneObject* o = GraphicsSettings.get())
        o->setShown(false);
    TheAudio = object().get<AudioPlayer>();
    GraphicsQuality::of(world()).setQualityLevel(GlobalVars::GraphicsQuality, true);
    if (SceneObject* o = LoadingScreen.get())
        o->setShown(false);
    if (RichText* t = HighScore.get())
        t->text = fillFormat(display, GlobalVars::HighScore);
    RateThisApp::of(world()).requestReview();
    if (RichText* t = VersionText.get())
        t->text = std::string("Version ") + appVersion();
    if (SceneObject* o = QuitDialog.get())
        o->setShown(false);
    if (SceneObject* o = QuitButton.get())
        o->setShown(platformOffersQuit());
    if (Text* t = StatusText.get())
        t->text.clear();
}

void TitleScreen::onFrame() {
    ActionInput& input = ActionInput::of(world());
    if (input.keyPressed("space"))
        ButtonClick_Play();
    // Escape asks to quit, and a second Escape takes the question back; the options panel and
    // a starting game keep it for themselves. Where there is no Quit, there is no question.
    SceneObject* dialog = platformOffersQuit() ? QuitDialog.get() : nullptr;
    SceneObject* options = GraphicsSettings.get();
    if (input.keyPressed("escape") && dialog && !GameStarting && !(options && options->shown())) {
        if (dialog->shown())
            ButtonClick_QuitCancel();
        else
            ButtonClick_Quit();
    }
    if (GameStarting) {
        StartGameTime -= deltaTime();
        if (StartGameTime <= 0) {
            GameStarting = false;
            world().scenes().load("WeaponSelect");
        }
    }
}

void TitleScreen::click() {
    if (TheAudio)
        TheAudio->playOneShot(ClickSound);
}

// Pressing again during the countdown plays the sound and writes the same values, but does not
// lengthen the wait, since StartGameTime is left alone.
void TitleScreen::ButtonClick_Play() {
    logLine("Play Clicked");
    click();
    GlobalVars::Level = 1;
    GlobalVars::Lives = 3;
    if (SceneObject* o = LoadingScreen.get())
        o->setShown(true);
    GameStarting = true;
}

void TitleScreen::ButtonClick_GraphicsOptions() {
    logLine("Graphics Options Clicked");
    if (SceneObject* o = GraphicsSettings.get())
        o->setShown(true);
    click();
}

void TitleScreen::ButtonClick_MoreGames() {
    logLine("More Games Clicked");
    bool opened = AddressOpener::of(world()).open(MoreGamesUri);
    if (Text* t = StatusText.get())
        t->text = opened ? std::string() : CannotOpenText;
    click();
}

void TitleScreen::ButtonClick_Quit() {
    click();
    if (SceneObject* o = QuitDialog.get())
        o->setShown(true);
}

void TitleScreen::ButtonClick_QuitConfirm() {
    click();
    requestAppExit();
}

void TitleScreen::ButtonClick_QuitCancel() {
    click();
    if (SceneObject* o = QuitDialog.get())
        o->setShown(false);
}

void TitleScreen::describe(TypeBuilder<TitleScreen>& t) {
    t.field("GraphicsSettings", &TitleScreen::GraphicsSettings)
        .field("ClickSound", &TitleScreen::ClickSound)
        .field("LoadingScreen", &TitleScreen::LoadingScreen)
        .field("HighScore", &TitleScreen::HighScore)
        .field("VersionText", &TitleScreen::VersionText)
        .field("MoreGamesUri", &TitleScreen::MoreGamesUri)
        .field("QuitButton", &TitleScreen::QuitButton)
        .field("QuitDialog", &TitleScreen::QuitDialog)
        .field("StatusText", &TitleScreen::StatusText)
        .field("CannotOpenText", &TitleScreen::CannotOpenText)
        .operation("ButtonClick_Play", &TitleScreen::ButtonClick_Play)
        .operation("ButtonClick_GraphicsOptions", &TitleScreen::ButtonClick_GraphicsOptions)
        .operation("ButtonClick_MoreGames", &TitleScreen::ButtonClick_MoreGames)
        .operation("ButtonClick_Quit", &TitleScreen::ButtonClick_Quit)
        .operation("ButtonClick_QuitConfirm", &TitleScreen::ButtonClick_QuitConfirm)
        .operation("ButtonClick_QuitCancel", &TitleScreen::ButtonClick_QuitCancel);
}

WATTLE_COMPONENT(TitleScreen);

}  // namespace wattle

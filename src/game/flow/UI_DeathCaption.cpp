/*
 * Shows the death caption by polling the level's GameController each frame, so nothing has to
 * notify it. onStart records the high score from before the game in BestBeforeGame, a static that
 * outlives the scene reloads between deaths; onFrame compares the final score with it.
 */
#include "game/flow/UI_DeathCaption.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/flow/GameController.h"
#include "game/player/HudCounter.h"
#include "game/state/GlobalVars.h"

namespace wattle {

namespace {
constexpr int kLivesAtGameStart = 3;

void setText(const ComponentRef<Text>& label, const std::string& text) {
    if (Text* t = label.get())
        t->text = text;
}
}  // namespace

void UI_DeathCaption::onStart() {
    // A game begins at level 1 with every life; a level reloaded after a death has one fewer.
    if (BestBeforeGame < 0 || (GlobalVars::Level == 1 && GlobalVars::Lives == kLivesAtGameStart))
        BestBeforeGame = GlobalVars::HighScore;
    if (SceneObject* caption = Caption.get())
        caption->setShown(false);
}

void UI_DeathCaption::onFrame() {
    GameController* gc = GameController::of(world());
    bool dead = gc && gc->isDead();
    SceneObject* caption = Caption.get();
    // Switches only on a change, so setShown is not called every frame.
    if (caption && caption->shownSelf() != dead)
        caption->setShown(dead);
    if (!dead)
        return;
    // Zero lives left is not yet the end: at 0 the detail still reads "Lives left: 0", and only -1
    // means game over.
    bool over = GlobalVars::Lives < 0;
    setText(Headline, over ? GameOverText : DiedText);
    setText(Detail, over ? HudCounter::format(FinalScoreText, GlobalVars::Score)
                         : HudCounter::format(LivesText, GlobalVars::Lives));
    // Strictly above: with 500 recorded, a final 500 is no new best and 501 is.
    bool best = over && GlobalVars::Score > BestBeforeGame;
    if (Text* t = NewBest.get()) {
        t->text = NewBestText;
        if (t->object().shownSelf() != best)
            t->object().setShown(best);
    }
}

void UI_DeathCaption::describe(TypeBuilder<UI_DeathCaption>& t) {
    t.field("Caption", &UI_DeathCaption::Caption)
        .field("Headline", &UI_DeathCaption::Headline)
        .field("Detail", &UI_DeathCaption::Detail)
        .field("NewBest", &UI_DeathCaption::NewBest)
        .field("DiedText", &UI_DeathCaption::DiedText)
        .field("LivesText", &UI_DeathCaption::LivesText)
        .field("GameOverText", &UI_DeathCaption::GameOverText)
        .field("FinalScoreText", &UI_DeathCaption::FinalScoreText)
        .field("NewBestText", &UI_DeathCaption::NewBestText)
        .staticField("BestBeforeGame", &BestBeforeGame);
}

WATTLE_COMPONENT(UI_DeathCaption);

}  // namespace wattle

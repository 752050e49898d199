#pragma once
// The caption over the red screen while the death timer runs: that the player died and how many
// lives are left, or, on the last death, that the game is over with the final score and, when
// that score beat the best one the game started with, that it did. The texts are authored, "{0}"
// standing for the number; the caption changes no rule and no timer.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class Text;

class UI_DeathCaption : public Component {
public:
    ObjectRef Caption;  // shown only while the player is dead; holds the three labels
    ComponentRef<Text> Headline;
    ComponentRef<Text> Detail;
    ComponentRef<Text> NewBest;
    std::string DiedText = "You died";
    std::string LivesText = "Lives left: {0}";
    std::string GameOverText = "Game over";
    std::string FinalScoreText = "Final score: {0}";
    std::string NewBestText = "A new best score!";

    // The best score when the current game began (its first level with 3 lives), or -1 before
    // any level has run; the final score is a new best only above it.
    static inline int BestBeforeGame = -1;

    static void describe(TypeBuilder<UI_DeathCaption>& t);

protected:
    void onStart() override;
    void onFrame() override;
};

}  // namespace wattle

#include "game/flow/UI_LevelComplete.h"

#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/flow/GameController.h"
#include "game/player/HudCounter.h"

namespace wattle {

void UI_LevelComplete::setUp() {
    if (setUp_)
        return;
    setUp_ = true;
    TheAudio = object().get<AudioPlayer>();
    const ComponentRef<Text>* labels[] = {&LevelScore, &HealthBonus, &AmmoBonus, &KitsBonus,
                                          &Total};
    for (int i = 0; i < 5; ++i)
        if (Text* label = labels[i]->get())
            formats_[i] = label->text;
    object().setShown(false);
    if (SceneObject* loading = LoadingScreen.get())
        loading->setShown(false);
}

void UI_LevelComplete::Open() {
    setUp();
    object().setShown(true);
    if (AudioPlayer* audio = TheAudio.get(); audio && CompleteSound)
        audio->playOneShot(CompleteSound);
    if (SceneObject* loading = LoadingScreen.get())
        loading->setShown(false);
}

void UI_LevelComplete::ShowResult(int levelScore, const LevelBonus& bonus, int total) {
    setUp();
    const ComponentRef<Text>* labels[] = {&LevelScore, &HealthBonus, &AmmoBonus, &KitsBonus,
                                          &Total};
    const int values[] = {levelScore, bonus.health, bonus.ammo, bonus.kits, total};
    for (int i = 0; i < 5; ++i)
        if (Text* label = labels[i]->get())
            label->text = HudCounter::format(formats_[i], values[i]);
}

void UI_LevelComplete::ButtonClicked_Done() {
    if (SceneObject* loading = LoadingScreen.get())
        loading->setShown(true);
    if (GameController* gc = gamecontroller.get())
        gc->LoadNextLevel();
    else
        logWarning("UI_LevelComplete on \"" + object().name() +
                   "\": gamecontroller is not set; Done leads nowhere");
}

void UI_LevelComplete::describe(TypeBuilder<UI_LevelComplete>& t) {
    t.field("CompleteSound", &UI_LevelComplete::CompleteSound)
        .field("gamecontroller", &UI_LevelComplete::gamecontroller)
        .field("LoadingScreen", &UI_LevelComplete::LoadingScreen)
        .field("LevelScore", &UI_LevelComplete::LevelScore)
        .field("HealthBonus", &UI_LevelComplete::HealthBonus)
        .field("AmmoBonus", &UI_LevelComplete::AmmoBonus)
        .field("KitsBonus", &UI_LevelComplete::KitsBonus)
        .field("Total", &UI_LevelComplete::Total)
        .operation("Open", &UI_LevelComplete::Open)
        .operation("ButtonClicked_Done", &UI_LevelComplete::ButtonClicked_Done);
}

WATTLE_COMPONENT(UI_LevelComplete);

}  // namespace wattle

#include "game/bot/MenuPilot.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/flow/LevelLayouts.h"
#include "game/flow/SelectWeapon.h"
#include "game/flow/UI_LevelComplete.h"
#include "game/frontend/TitleScreen.h"
#include "game/state/GlobalVars.h"

namespace wattle {

namespace {
constexpr float kLookTime = 0.4f;   // seconds on a screen before the first click
constexpr float kClickGap = 0.15f;  // seconds between two clicks, as a hand would
}  // namespace

Button* findButtonFor(World& world, std::string_view operation) {
    for (Button* b : world.findComponents<Button>()) {
        if (!b->interactable || !b->isActiveAndEnabled())
            continue;
        for (const EventCall& call : b->onClick)
            if (call.operation == operation)
                return b;
    }
    return nullptr;
}

void MenuPilot::step(World& world, float dt) {
    // Which screen shows; a new one starts its visit over.
    SceneObject* screen = nullptr;
    auto* panel = world.findComponent<UI_LevelComplete>();
    auto* select = world.findComponent<SelectWeapon>();
    auto* titleScreen = world.findComponent<TitleScreen>();
    if (panel && panel->showing())
        screen = &panel->object();
    else if (select)
        screen = &select->object();
    else if (titleScreen)
        screen = &titleScreen->object();
    if (screen_.get() != screen) {
        screen_ = screen ? screen->ref() : ObjectRef();
        onScreen_ = 0;
        nextClick_ = kLookTime;
        wantedPosition_ = -2;
        done_ = false;
    }
    if (!screen || done_)
        return;
    onScreen_ += dt;
    if (onScreen_ < nextClick_)
        return;
    nextClick_ = onScreen_ + kClickGap;
    if (screen == (panel ? &panel->object() : nullptr))
        levelComplete(world);
    else if (select && screen == &select->object())
        weaponSelect(world);
    else if (titleScreen && !titleScreen->gameStarting())
        title(world);
}

void MenuPilot::title(World& world) {
    if (Button* play = findButtonFor(world, "ButtonClick_Play"))
        done_ = play->click();
}

void MenuPilot::levelComplete(World& world) {
    if (Button* doneButton = findButtonFor(world, "ButtonClicked_Done"))
        done_ = doneButton->click();
}

void MenuPilot::weaponSelect(World& world) {
    auto* select = world.findComponent<SelectWeapon>();
    Button* take = findButtonFor(world, "CLICK_Select");
    if (wantedPosition_ == -2) {
        // Through the fixed layouts the newest weapon unlocked, the one each
        // level is balanced for; later, any unlocked weapon or the pistol alone, each as likely.
        std::vector<int> choices = {-1};
        const auto& table = SelectWeapon::unlockTable();
        if (GlobalVars::Level > 2)
            for (std::size_t i = 0; i < table.size(); ++i)
                if (GlobalVars::Level >= table[i].level)
                    choices.push_back(static_cast<int>(i));
        if (GlobalVars::Level <= kFixedLayouts)
            wantedPosition_ = choices.back();
        else
            wantedPosition_ = choices[static_cast<std::size_t>(
                random_.range(0, static_cast<int>(choices.size())))];
    }
    if (wantedPosition_ < 0 || !take) {
        if (Button* go = findButtonFor(world, "CLICK_Continue"))
            done_ = go->click();
        return;
    }
    if (SelectWeapon::currentWeaponNumber() != wantedPosition_) {
        if (Button* right = findButtonFor(world, "CLICK_Right"))
            right->click();
        else
            wantedPosition_ = -1;  // no way to turn it: the pistol then
        return;
    }
    if (select && select->weaponUnlocked())
        done_ = take->click();
    else
        wantedPosition_ = -1;
}

}  // namespace wattle

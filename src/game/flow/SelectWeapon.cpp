#include "game/flow/SelectWeapon.h"

#include <algorithm>
#include <cstdio>

#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RadialProgress.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelLayouts.h"
#include "game/state/GlobalVars.h"
#include "game/weapons/Weapons.h"

namespace wattle {

namespace {
constexpr int kGrenadesPerLevel = 2;     // set, not added, on every pass
constexpr float kLoadedProgress = 0.9f;  // the loader's value once only activation is held
constexpr float kStepWait = 0.5f;        // seconds of the loading screen's pauses
constexpr int kGrenadesUnlockedLevel = 11;
}  // namespace

// The carousel: every weapon offered, in the order it unlocks.
const std::vector<SelectWeapon::Unlock>& SelectWeapon::unlockTable() {
    // Built on the first call and kept until the program ends, so references to its rows stay
    // valid. A weapon whose unlockLevel is 0 or less gets no row.
    static const std::vector<Unlock> table = [] {
        std::vector<Unlock> rows;
        for (const Weapon& w : allWeapons())
            if (w.unlockLevel > 0)
                rows.push_back(
                    {w.id, w.unlockLevel, "Unlocks at Level " + std::to_string(w.unlockLevel)});
        // Stable, so weapons with the same unlock level keep their allWeapons() order; a plain
        // sort could swap them, and their rows would no longer match the models in Guns.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Unlock& a, const Unlock& b) { return a.level < b.level; });
        return rows;
    }();
    return table;
}

// Layouts count from 1 and the array from 0: layout 8 reads index 7, "Level2". The range test has
// to come first, because 0 or 13 would read outside the array.
std::string SelectWeapon::sceneForLayout(int loadedLevel) {
    if (loadedLevel < 1 || loadedLevel > kFixedLayouts)
        return "Level1";
    return kLayoutScenes[loadedLevel - 1];
}

void SelectWeapon::onStart() {
    GlobalVars::ShowMobileControls = false;
    GlobalVars::Save();
    TheAudio = object().get<AudioPlayer>();
    if (SceneObject* o = Loading.get())
        o->setShown(false);

    auto hide = [](SceneObject* o) {
        if (o)
            o->setShown(false);
    };
    if (GlobalVars::Level > 2) {
        hide(ViewText.get());
        hide(ViewButton.get());
    } else {
        hide(SelectText.get());
        hide(SelectButton ? &SelectButton->object() : nullptr);
        // Only the pistol can be had here: Continue is the one way on, not a second button
        // that does the same.
        if (SceneObject* controls = SelectControls.get())
            hide(controls->findChild("Pistol Only"));
    }
    if (GlobalVars::Level >= kGrenadesUnlockedLevel)
        if (RichText* t = GrenadesText.get())
            t->text = "Grenades Unlocked";

    // On the level a weapon unlocks, the carousel turns to it; otherwise it stays put.
    const auto& table = unlockTable();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (GlobalVars::Level == table[i].level)
            CurrentWeaponNumber = static_cast<int>(i);

    DisplayCurrentWeapon();
    if (RichText* t = LevelText.get())
        t->text = "Level: " + std::to_string(GlobalVars::Level);
}

// Rebuilds everything that depends on the carousel position. It first falls back to the locked
// state with no model, so a position without a table row or a model leaves nothing over from the
// weapon shown before.
void SelectWeapon::DisplayCurrentWeapon() {
    if (SceneObject* old = CurrentWeaponObject.get())
        world().destroy(*old);
    CurrentWeaponObject = ObjectRef();
    WeaponUnlocked = false;
    SelectedWeapon = 0;
    if (Button* b = SelectButton.get())
        b->interactable = false;

    const auto& table = unlockTable();
    if (CurrentWeaponNumber >= 0 && CurrentWeaponNumber < static_cast<int>(table.size())) {
        const Unlock& row = table[static_cast<std::size_t>(CurrentWeaponNumber)];
        // For whole numbers this means Level >= row.level: a weapon of level 5 is locked at level
        // 4 and can be taken at 5.
        if (GlobalVars::Level > row.level - 1) {
            if (RichText* t = UnlocksText.get())
                t->object().setShown(false);
            WeaponUnlocked = true;
            SelectedWeapon = row.weapon;
        } else if (RichText* t = UnlocksText.get()) {
            t->text = row.caption;
            t->object().setShown(true);
        }
    }
    if (Button* b = SelectButton.get())
        b->interactable = WeaponUnlocked;

    SceneObject* slot = WeaponSlot.get();
    std::size_t i = static_cast<std::size_t>(CurrentWeaponNumber);
    // The sign is tested before i is used, because a negative position becomes a huge index in the
    // cast above.
    if (slot && CurrentWeaponNumber >= 0 && i < Guns.size() && Guns[i].get()) {
        SceneObject& copy = world().copy(*Guns[i].get(), slot->position(), slot->rotation(), slot);
        CurrentWeaponObject = copy.ref();
    } else {
        logWarning("SelectWeapon on \"" + object().name() + "\": no model in Guns for position " +
                   std::to_string(CurrentWeaponNumber));
    }
}

void SelectWeapon::onFrame() {
    // The step is scaled by the frame time, so the speed does not depend on the frame rate: at 60
    // frames a second it is 0.25 degrees a frame, a full turn in 24 seconds.
    if (SceneObject* slot = WeaponSlot.get())
        slot->rotate(Vec3{0, RotationSpeed * deltaTime(), 0});
}

void SelectWeapon::click() {
    if (TheAudio)
        TheAudio->playOneShot(ClickSound);
}

void SelectWeapon::CLICK_Left() {
    click();
    CurrentWeaponNumber -= 1;
    // Wraps by the number of models, not of table rows. With an empty Guns this gives -1, which
    // DisplayCurrentWeapon accepts: it stays locked and logs the warning.
    if (CurrentWeaponNumber < 0)
        CurrentWeaponNumber = static_cast<int>(Guns.size()) - 1;
    DisplayCurrentWeapon();
}

void SelectWeapon::CLICK_Right() {
    click();
    CurrentWeaponNumber += 1;
    if (CurrentWeaponNumber >= static_cast<int>(Guns.size()))
        CurrentWeaponNumber = 0;
    DisplayCurrentWeapon();
}

// Only tests leaving_ and does not set it: LoadCurrentLevel sets the flag itself, and would return
// without loading if it were already set here.
void SelectWeapon::CLICK_Select() {
    // One way into the loading state per visit; a second press changes nothing.
    if (leaving_)
        return;
    click();
    HideControls();
    GlobalVars::SecondWeapon = SelectedWeapon;
    GlobalVars::Grenades = kGrenadesPerLevel;
    LoadCurrentLevel();
}

void SelectWeapon::CLICK_Continue() {
    if (leaving_)
        return;
    click();
    HideControls();
    // Differs from CLICK_Select only here: whatever the carousel shows, no second weapon is taken
    // along.
    GlobalVars::SecondWeapon = WPN_None;
    GlobalVars::Grenades = kGrenadesPerLevel;
    LoadCurrentLevel();
}

void SelectWeapon::HideControls() {
    // Any of these references may be unset. SelectButton refers to a component, so its object is
    // taken only after the reference has been tested.
    for (SceneObject* o :
         {SelectText.get(), SelectButton ? &SelectButton->object() : nullptr, ViewText.get(),
          ViewButton.get(), WeaponSlot.get(), SelectControls.get()})
        if (o)
            o->setShown(false);
}

void SelectWeapon::LoadCurrentLevel() {
    if (leaving_)
        return;
    leaving_ = true;
    if (SceneObject* o = Loading.get())
        o->setShown(true);
    if (GlobalVars::Level <= kFixedLayouts)
        GlobalVars::LoadedLevel = GlobalVars::Level;
    else
        GlobalVars::LoadedLevel = drawReplayLayout(world().random());
    std::string scene = sceneForLayout(GlobalVars::LoadedLevel);
    logLine("Loading Level:" + scene);
    startTask(AsynchronousLoad(scene));
}

Task SelectWeapon::AsynchronousLoad(std::string scene) {
    if (RadialProgress* p = Progress.get()) {
        p->value = 0;
        p->object().setShown(true);
    }
    if (Text* t = LoadingText.get())
        t->text = "Loading...";
    co_await WaitSeconds{kStepWait};

    std::shared_ptr<AsyncSceneLoad> load = world().scenes().loadAsync(scene);
    load->allowActivation = false;
    while (!load->isDone()) {
        if (!load->error().empty())
            co_return;  // logged by the loader; the screen stays
        float percent = std::clamp(load->progress() / kLoadedProgress, 0.0f, 1.0f) * 100;
        char line[64];
        std::snprintf(line, sizeof line, "Loading progress: %.1f%%", percent);
        logLine(line);
        if (RadialProgress* p = Progress.get())
            p->value = percent;
        co_await NextFrame{};
        if (load->progress() == kLoadedProgress) {
            logLine("Kelvore: Loading complete. ");
            // The loader's reads are done: the ring shows it full while the level is built.
            if (RadialProgress* p = Progress.get())
                p->value = 100;
            world().scenes().releaseUnusedAssets();
            if (Text* t = LoadingText.get())
                t->text = "Building...";
            co_await WaitSeconds{kStepWait};
            load->allowActivation = true;
            if (RadialProgress* p = Progress.get())
                p->object().setShown(false);
            co_await WaitSeconds{kStepWait};
        }
        co_await NextFrame{};
    }
}

void SelectWeapon::describe(TypeBuilder<SelectWeapon>& t) {
    t.field("ViewText", &SelectWeapon::ViewText)
        .field("ViewButton", &SelectWeapon::ViewButton)
        .field("SelectText", &SelectWeapon::SelectText)
        .field("SelectButton", &SelectWeapon::SelectButton)
        .field("WeaponSlot", &SelectWeapon::WeaponSlot)
        .field("Loading", &SelectWeapon::Loading)
        .field("ClickSound", &SelectWeapon::ClickSound)
        .field("Guns", &SelectWeapon::Guns)
        .field("UnlocksText", &SelectWeapon::UnlocksText)
        .field("GrenadesText", &SelectWeapon::GrenadesText)
        .field("LevelText", &SelectWeapon::LevelText)
        .field("SelectControls", &SelectWeapon::SelectControls)
        .field("Progress", &SelectWeapon::Progress)
        .field("LoadingText", &SelectWeapon::LoadingText)
        .staticField("CurrentWeaponNumber", &CurrentWeaponNumber)
        .operation("CLICK_Left", &SelectWeapon::CLICK_Left)
        .operation("CLICK_Right", &SelectWeapon::CLICK_Right)
        .operation("CLICK_Select", &SelectWeapon::CLICK_Select)
        .operation("CLICK_Continue", &SelectWeapon::CLICK_Continue)
        .operation("LoadCurrentLevel", &SelectWeapon::LoadCurrentLevel);
}

WATTLE_COMPONENT(SelectWeapon);

}  // namespace wattle

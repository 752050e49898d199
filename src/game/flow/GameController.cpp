#include "game/flow/GameController.h"

#include <cmath>
#include <limits>

#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/ActionInput.h"
#include "engine/render/GraphicsQuality.h"
#include "engine/render/Terrain.h"
#include "game/flow/UI_LevelComplete.h"
#include "game/flow/UI_PauseMenu.h"
#include "game/state/GlobalVars.h"
#include "game/weapons/WeaponSwitching.h"

namespace wattle {

namespace {
const MessageId kShowRed("ShowRed");

constexpr float kDeathWait = 2.0f;             // seconds of game time, red overlay held
constexpr float kDetailDistancePerLevel = 20;  // world units of detail-object distance
constexpr int kExtraGrenadesFromLevel = 8;
constexpr int kExtraGrenades = 5;

// Truncates toward zero; values beyond the integer range saturate, NaN gives 0.
int truncateToInt(float v) {
    if (std::isnan(v))
        return 0;
    if (v >= static_cast<float>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= static_cast<float>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

bool treeHasTag(const SceneObject& o, const char* tag) {
    if (o.hasTag(tag))
        return true;
    for (const SceneObject* c : o.children())
        if (treeHasTag(*c, tag))
            return true;
    return false;
}
}  // namespace

// --- Level start ---

std::vector<std::string> GameController::missingForStart(const SceneObject* layout) const {
    std::vector<std::string> missing;
    if (!layout) {
        int n = GlobalVars::LoadedLevel;
        bool inRange = n >= 1 && n <= static_cast<int>(Levels.size());
        missing.push_back(
            "no layout for LoadedLevel " + std::to_string(n) + " (" +
            (inRange ? "GameController.Levels entry " + std::to_string(n - 1) + " is empty"
                     : "GameController.Levels has " + std::to_string(Levels.size()) + " entries") +
            ")");
    }
    World& w = world();
    if (!w.findWithTag("Fader"))
        missing.push_back("no object tagged \"Fader\"");
    if (!w.findWithTag("Player"))
        missing.push_back("no object tagged \"Player\"");
    auto need = [&](bool present, const char* field) {
        if (!present)
            missing.push_back(std::string("GameController.") + field + " is not set");
    };
    need(PauseMenu.get(), "PauseMenu");
    need(LevelComplete.get(), "LevelComplete");
    need(GunSlot.get(), "GunSlot");
    need(DefaultGun.get(), "DefaultGun");
    need(PlayerAnimate.get(), "PlayerAnimate");
    if (const Weapon* s = chosenSecondWeapon()) {
        if (!secondWeaponModel(w, Guns, *s))
            missing.push_back("GameController.Guns has no model for second weapon " +
                              std::to_string(GlobalVars::SecondWeapon) + " (entry " +
                              std::to_string(s->id - 1) + ")");
        if (s->anchor == WeaponAnchor::KnifeSlot)
            need(KnifeSlot.get(), "KnifeSlot");
    }
    for (std::size_t i = 0; i < kMarkerKindCount; ++i) {
        const MarkerKind& m = kMarkerKinds[i];
        if (!MarkerTemplates[i].get() &&
            (w.findWithTag(m.tag) || (layout && treeHasTag(*layout, m.tag))))
            missing.push_back(std::string("GameController.") + m.templateField +
                              " is not set but the level has \"" + m.tag + "\" markers");
    }
    return missing;
}

// Each marker gives way to a copy of the template at its position, with a random yaw.
void GameController::replaceMarkers(std::size_t i) {
    World& w = world();
    const MarkerKind& kind = kMarkerKinds[i];
    const TemplateRef& prefab = MarkerTemplates[i];
    for (SceneObject* marker : w.findAllWithTag(kind.tag)) {
        float yaw = w.random().range(0.0f, 360.0f);
        w.copy(*prefab.get(), marker->position(), Quat::fromEuler(kind.pitch, yaw, 0));
        w.destroy(*marker);
        if (kind.turkey)
            GlobalVars::Turkeys += 1;
    }
}

void GameController::onStart() {
    World& w = world();
    GraphicsQuality::of(w).setQualityLevel(GlobalVars::GraphicsQuality, true);
    PlayerAnimator = PlayerAnimate;

    int layoutIndex = GlobalVars::LoadedLevel - 1;
    SceneObject* layout = layoutIndex >= 0 && layoutIndex < static_cast<int>(Levels.size())
                              ? Levels[static_cast<std::size_t>(layoutIndex)].get()
                              : nullptr;
    // Bad content: one line, and back to the title screen rather than a level that cannot run.
    std::vector<std::string> missing = missingForStart(layout);
    if (!missing.empty()) {
        std::string line = "scene \"" + w.scenes().activeScene() + "\": the level cannot start: ";
        for (std::size_t i = 0; i < missing.size(); ++i) line += (i ? "; " : "") + missing[i];
        logWarning(line + "; going back to \"Title\"");
        object().setShown(false);
        leaveFor("Title");
        return;
    }
    if (!object().get<AudioPlayer>())
        logWarning("scene \"" + w.scenes().activeScene() + "\": object \"" + object().name() +
                   "\" has no AudioPlayer; the death groan stays silent");
    w.copy(*layout);  // where its template stands

    Screenfader = w.findWithTag("Fader");
    if (SceneObject* pause = PauseMenu.get())
        pause->setShown(false);
    GlobalVars::PlayerHealth = GlobalVars::PlayerHealthMax;
    GlobalVars::OnWood = false;
    if (GlobalVars::Level >= kExtraGrenadesFromLevel)
        GlobalVars::Grenades += kExtraGrenades;

    GlobalVars::Turkeys = 0;
    // In the table's order: each copy draws its random yaw in turn.
    for (std::size_t i = 0; i < kMarkerKindCount; ++i) replaceMarkers(i);
    GlobalVars::TurkeysTotal = GlobalVars::Turkeys;
    // A level without turkeys must not be won before it starts.
    if (GlobalVars::Turkeys == 0)
        GlobalVars::Turkeys = GlobalVars::TurkeysTotal = 1;

    SwitchToDefaultWeapon();
    if (GlobalVars::SecondWeapon != WPN_None) {
        SwitchToSecondWeapon();
        UsingSecondWeapon = true;
    }

    GlobalVars::PlayerHealth = GlobalVars::PlayerHealthMax;
    GlobalVars::Ammo = pistol().magazine;
    GlobalVars::Clips = 0;
    if (const Weapon* stock = chosenSecondWeapon()) {
        GlobalVars::Ammo2Max = GlobalVars::Ammo2 = stock->magazine;
        GlobalVars::ClipsPickup = GlobalVars::Clips = stock->clips;
        GlobalVars::WeaponTimer = stock->rate;
        GlobalVars::WeaponSpread = stock->startSpread;
    }
    GlobalVars::ShowMobileControls = true;
    scoreAtStart_ = GlobalVars::Score;
}

// --- The frame ---

bool GameController::actionReleased(const char* action) const {
    return GlobalVars::player && GlobalVars::player->released(action);
}

bool GameController::actionPressed(const char* action) const {
    return GlobalVars::player && GlobalVars::player->pressed(action);
}

void GameController::showRed() {
    if (SceneObject* fader = Screenfader.get())
        world().sendMessage(*fader, kShowRed);
}

bool GameController::levelCompleteShowing() const {
    UI_LevelComplete* panel = LevelComplete.get();
    return panel && panel->showing();
}

LevelBonus GameController::levelCompletionBonus() const {
    float healthRate =
        GlobalVars::PlayerHealthMax > 0
            ? static_cast<float>(GlobalVars::HealthBonus) / GlobalVars::PlayerHealthMax
            : 0.0f;
    int health = truncateToInt(healthRate * GlobalVars::PlayerHealth);
    int ammo = GlobalVars::Ammo2Max != 0
                   ? GlobalVars::AmmoBonus / GlobalVars::Ammo2Max * GlobalVars::Ammo2
                   : 0;
    // Kits made from the templates and not collected; the markers are gone since level start.
    int kits = GlobalVars::AmmoBonus * static_cast<int>(world().findAllWithTag("Ammo").size()) +
               GlobalVars::HealthBonus * static_cast<int>(world().findAllWithTag("MedKit").size());
    return {.health = health, .ammo = ammo, .kits = kits};
}

void GameController::onFrame() {
    World& w = world();
    // The grass follows the level in effect, as the shadows do: the one a menu's slider shows
    // at once, or the one held from the command line.
    if (Terrain* terrain = w.firstActive<Terrain>())
        terrain->detailObjectDistance =
            static_cast<float>(GraphicsQuality::of(w).currentLevel()) * kDetailDistancePerLevel;

    // Death timer; it stands still while paused, as the frame delta is 0.
    if (IsDead) {
        DeadTimer -= deltaTime();
        showRed();  // held red for the whole wait
        if (DeadTimer <= 0 && !leaving_) {
            if (GlobalVars::Lives < 0) {
                logLine("Loading Title Screen");
                leaveFor("Title");
            } else {
                ReloadLevel();
            }
        }
    }

    // Level completion: paid once, as the panel then shows.
    if (GlobalVars::Turkeys <= 0 && LevelComplete.get() && !levelCompleteShowing()) {
        LevelBonus bonus = levelCompletionBonus();
        int levelScore = GlobalVars::Score - scoreAtStart_;
        GlobalVars::IncScore(bonus.total());
        GlobalVars::Save();
        LevelComplete->ShowResult(levelScore, bonus, GlobalVars::Score);
        LevelComplete->Open();
        return;
    }

    // Thrown weapons used up: the pistol comes back.
    if (thrownWeaponInHand() && GlobalVars::Ammo2 == 0) {
        SwitchToDefaultWeapon();
        UsingSecondWeapon = false;
    }

    // Pause toggles on release, on the level-complete panel too (so Quit and Options stay in
    // reach). Pausing is refused once the level is being left; and as every way out restores the
    // time scale and clears Paused, no stopped clock is carried into the next scene. Under the
    // options' pages the action is theirs: it backs out of the page on top, the game stays paused.
    if (!pagesOverPause() && actionReleased("Pause")) {
        if (GlobalVars::Paused) {
            w.clock().setTimeScale(1);
            GlobalVars::Paused = false;
            if (SceneObject* pause = PauseMenu.get())
                pause->setShown(false);
            logLine("Unpaused");
        } else {
            pause();
        }
    }

    if (GlobalVars::PlayerHealth <= 0 && !IsDead) {
        GlobalVars::PlayerHealth = 0;
        IsDead = true;
        showRed();
        DeadTimer = kDeathWait;
        // Saturating: a count set to the lowest 32-bit value stays there (still game over).
        if (GlobalVars::Lives > std::numeric_limits<int>::min())
            GlobalVars::Lives -= 1;
        if (AudioPlayer* audio = object().get<AudioPlayer>())
            audio->playOneShot(DeathGroan);
    }

    if (GlobalVars::SecondWeapon != WPN_None && actionPressed("SwapWeapon"))
        SwapWeapon();
}

// --- Weapons ---

WeaponRig GameController::rig() const {
    return {.gunSlot = GunSlot.get(),
            .knifeSlot = KnifeSlot.get(),
            .defaultGun = DefaultGun.get(),
            .arms = PlayerAnimate.get(),
            .guns = &Guns,
            .owner = object().name()};
}

void GameController::SwitchToDefaultWeapon() {
    switchToDefaultWeapon(world(), rig());
}

void GameController::SwitchToSecondWeapon() {
    switchToSecondWeapon(world(), rig());
}

void GameController::SwapWeapon() {
    swapWeapon(world(), rig());
}

// --- Ways out ---

GameController* GameController::of(World& world) {
    // Hidden ones too: a controller that took a way out has hidden its own object.
    if (GameController* running = world.firstActive<GameController>())
        return running;
    return world.findComponent<GameController>(true);
}

bool GameController::pagesOverPause() const {
    SceneObject* panel = PauseMenu.get();
    UI_PauseMenu* menu = panel ? panel->get<UI_PauseMenu>() : nullptr;
    SceneObject* options = menu ? menu->GraphicsSettings.get() : nullptr;
    return options && options->shown();
}

bool GameController::pause() {
    World& w = world();
    if (GlobalVars::Paused || leaving_ || w.scenes().switchPending())
        return false;
    w.clock().setTimeScale(0);
    GlobalVars::Paused = true;
    if (SceneObject* panel = PauseMenu.get())
        panel->setShown(true);
    logLine("Paused");
    return true;
}

bool GameController::leaveFor(const std::string& scene) {
    if (leaving_)
        return false;
    leaving_ = true;
    world().clock().setTimeScale(1);
    GlobalVars::Paused = false;
    if (SceneObject* pause = PauseMenu.get())
        pause->setShown(false);
    world().scenes().load(scene);
    return true;
}

void GameController::ReloadLevel() {
    if (leaving_)
        return;
    object().setShown(false);
    LoadCurrentLevel();
}

void GameController::LoadNextLevel() {
    if (leaving_)
        return;
    // Saturating: past the highest 32-bit level the game replays that one.
    if (GlobalVars::Level < std::numeric_limits<int>::max())
        GlobalVars::Level += 1;
    object().setShown(false);
    LoadCurrentLevel();
}

void GameController::LoadCurrentLevel() {
    if (leaving_)
        return;
    leaveFor("WeaponSelect");
}

// --- Registration ---

void GameController::describe(TypeBuilder<GameController>& t) {
    t.field("PauseMenu", &GameController::PauseMenu)
        .field("LevelComplete", &GameController::LevelComplete)
        .field("Levels", &GameController::Levels)
        .field("GunSlot", &GameController::GunSlot)
        .field("KnifeSlot", &GameController::KnifeSlot)
        .field("DefaultGun", &GameController::DefaultGun)
        .field("PlayerAnimate", &GameController::PlayerAnimate)
        .field("Guns", &GameController::Guns);
    for (std::size_t i = 0; i < kMarkerKindCount; ++i)
        t.fieldAt<TemplateRef>(
            kMarkerKinds[i].templateField, [i](GameController & gc) -> auto& {
                return gc.MarkerTemplates[i];
            });
    t.field("DeathGroan", &GameController::DeathGroan)
        .staticField("UsingSecondWeapon", &UsingSecondWeapon)
        .staticField("PlayerAnimator", &PlayerAnimator)
        .operation("ReloadLevel", &GameController::ReloadLevel)
        .operation("LoadNextLevel", &GameController::LoadNextLevel)
        .operation("LoadCurrentLevel", &GameController::LoadCurrentLevel)
        .operation("SwitchToDefaultWeapon", &GameController::SwitchToDefaultWeapon)
        .operation("SwitchToSecondWeapon", &GameController::SwitchToSecondWeapon)
        .operation("SwapWeapon", &GameController::SwapWeapon);
}

WATTLE_COMPONENT(GameController);

}  // namespace wattle

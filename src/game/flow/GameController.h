#pragma once
// The level controller: builds the level from its layout and markers, arms the player, and each
// frame applies the rules of the level as a whole (death and lives, completion and its bonus,
// the knives running out, pause, weapon swap). It owns the ways out of a level scene.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"
#include "game/state/MarkerKinds.h"
#include "game/weapons/WeaponInHand.h"
#include "game/weapons/Weapons.h"

namespace wattle {

class UI_LevelComplete;
struct LevelBonus;
class SceneObject;
struct WeaponRig;

class GameController : public Component {
public:
    // Weapon identifiers (the weapon table's); GlobalVars::SecondWeapon holds one.
    static constexpr int WPN_None = wattle::WPN_None;
    static constexpr int WPN_MP5 = wattle::WPN_MP5;
    static constexpr int WPN_Knife = wattle::WPN_Knife;
    static constexpr int WPN_Scar = wattle::WPN_Scar;
    static constexpr int WPN_AK74 = wattle::WPN_AK74;
    static constexpr int WPN_Remington = wattle::WPN_Remington;
    static constexpr int WPN_SVD = wattle::WPN_SVD;
    static constexpr int WPN_MAC10 = wattle::WPN_MAC10;

    ObjectRef PauseMenu;
    ComponentRef<UI_LevelComplete> LevelComplete;
    std::vector<TemplateRef> Levels;  // layout n is entry n - 1
    ObjectRef GunSlot;
    ObjectRef KnifeSlot;
    TemplateRef DefaultGun;  // its stored position is the offset of most guns from GunSlot
    ObjectRef PlayerAnimate;
    std::vector<TemplateRef> Guns;  // second-weapon models, entry = identifier - 1
    // The template each kind of marker gives way to, in the marker table's order; each is
    // authored as the field its row names.
    std::array<TemplateRef, kMarkerKindCount> MarkerTemplates;
    // The marker templates by name, for code that sets them.
    TemplateRef& MedKitPrefab = MarkerTemplates[markerKindOf("MedKit")];
    TemplateRef& AmmoPrefab = MarkerTemplates[markerKindOf("Ammo")];
    TemplateRef& TurkeyPrefab = MarkerTemplates[markerKindOf("Turkey")];
    TemplateRef& SpitTurkeyPrefab = MarkerTemplates[markerKindOf("SpitTurkey")];
    TemplateRef& SmallTurkeyPrefab = MarkerTemplates[markerKindOf("SmallTurkey")];
    // The second weapon, not the pistol, is in hand (kept with the weapons, which read it).
    static inline bool& UsingSecondWeapon = WeaponInHand::UsingSecondWeapon;
    // The player's animation object, to which the weapons send their named messages.
    static inline ObjectRef& PlayerAnimator = WeaponInHand::PlayerAnimator;
    ClipRef DeathGroan;

    // Ways out of the level. The first one taken wins; each leaves the time scale at 1 and
    // Paused clear, so the next screen's timers run.
    void ReloadLevel();
    void LoadNextLevel();
    void LoadCurrentLevel();
    // The one exit every way out goes through (the controller's and the panels'): it leaves for
    // another scene with time running and the game unpaused, and refuses once one was taken.
    // Returns whether this call was the way taken.
    bool leaveFor(const std::string& scene);
    // Pauses the level as the pause action does (time stopped, pause panel shown, "Paused"
    // logged). Refused when already paused or once a way out is taken; returns whether it paused.
    bool pause();
    // The level's controller, if it runs; panels leave through it.
    static GameController* of(World& world);

    // Weapon switching, done by the weapons with this level's anchors and models.
    void SwitchToDefaultWeapon();
    void SwitchToSecondWeapon();
    void SwapWeapon();

    bool isDead() const { return IsDead; }
    float deadTimer() const { return DeadTimer; }
    // A way out has been taken; the scene is about to change.
    bool leaving() const { return leaving_; }

    static void describe(TypeBuilder<GameController>& t);

protected:
    void onStart() override;
    void onFrame() override;

private:
    // What the scene lacks for the level to start (the layout to build among it); empty when
    // nothing.
    std::vector<std::string> missingForStart(const SceneObject* layout) const;
    // Each marker of kind row `kind` gives way to a copy of its template.
    void replaceMarkers(std::size_t kind);
    LevelBonus levelCompletionBonus() const;
    bool levelCompleteShowing() const;
    // The options' pages are up over the pause panel: Escape backs out of them, not the pause.
    bool pagesOverPause() const;
    bool actionReleased(const char* action) const;
    bool actionPressed(const char* action) const;
    void showRed();
    WeaponRig rig() const;

    bool IsDead = false;
    float DeadTimer = 0;  // seconds of game time left before the death is resolved
    ObjectRef Screenfader;
    bool leaving_ = false;
    int scoreAtStart_ = 0;  // the score when the level began: the level's own points follow
};

}  // namespace wattle

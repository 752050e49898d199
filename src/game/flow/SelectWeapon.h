#pragma once
// The weapon-selection screen before every level: shows the level, turns a carousel of second
// weapons each locked until a given level, takes one (or the pistol alone), grants the level's
// grenades, picks the layout and the level scene, and loads that scene in the background behind
// a loading screen.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class AudioPlayer;
class Button;
class RadialProgress;
class RichText;
class Text;

class SelectWeapon : public Component {
public:
    ObjectRef ViewText;
    ObjectRef ViewButton;
    ObjectRef SelectText;
    ComponentRef<Button> SelectButton;
    ObjectRef WeaponSlot;  // turntable
    ObjectRef Loading;
    ClipRef ClickSound;
    std::vector<TemplateRef> Guns;  // display models, one per carousel position
    ComponentRef<RichText> UnlocksText;
    ComponentRef<RichText> GrenadesText;
    ComponentRef<RichText> LevelText;
    ObjectRef SelectControls;
    ComponentRef<RadialProgress> Progress;
    ComponentRef<Text> LoadingText;

    // One row of the unlock table.
    struct Unlock {
        int weapon;  // WPN_*
        int level;   // first level it can be taken
        std::string caption;
    };
    static const std::vector<Unlock>& unlockTable();
    // The level scene for a layout number (LevelLayouts.h); "Level1" for a number outside the
    // fixed layouts.
    static std::string sceneForLayout(int loadedLevel);

    void CLICK_Left();
    void CLICK_Right();
    void CLICK_Select();
    void CLICK_Continue();
    void LoadCurrentLevel();

    static int currentWeaponNumber() { return CurrentWeaponNumber; }
    int selectedWeapon() const { return SelectedWeapon; }
    bool weaponUnlocked() const { return WeaponUnlocked; }
    SceneObject* currentWeaponObject() const { return CurrentWeaponObject.get(); }

    static void describe(TypeBuilder<SelectWeapon>& t);

protected:
    void onStart() override;
    void onFrame() override;

private:
    void HideControls();
    void DisplayCurrentWeapon();
    Task AsynchronousLoad(std::string scene);
    void click();

    static constexpr float RotationSpeed = 15.0f;  // degrees per second
    AudioPlayer* TheAudio = nullptr;
    // The carousel position, kept from one visit of the screen to the next.
    static inline int CurrentWeaponNumber = 0;
    ObjectRef CurrentWeaponObject;
    bool WeaponUnlocked = false;
    int SelectedWeapon = 0;
    bool leaving_ = false;  // a handler has led to the loading state
};

}  // namespace wattle

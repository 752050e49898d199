#include "game/state/GlobalVars.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/PrefStore.h"

namespace wattle {

// The sum is formed in 64 bits and clamped before narrowing: a Score of 2147483600 plus 100 ends
// at 2147483647. A negative Amount lowers Score, but HighScore never drops here.
void GlobalVars::IncScore(int Amount) {
    // A score at the 32-bit limit stays there rather than wrapping to a large negative one.
    std::int64_t sum = std::int64_t{Score} + Amount;
    Score = static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
    if (Score > HighScore)
        HighScore = Score;
}

// The keys must be spelled as in Load, or a stored value would not be found again.
void GlobalVars::Save() {
    PrefStore& prefs = PrefStore::instance();
    prefs.setInt("HighScore", HighScore);
    prefs.setInt("GraphicsQuality", GraphicsQuality);
    prefs.setInt("AimAssist", AimAssist);
    prefs.setInt("InvertY", InvertY);
    prefs.save();
}

// The quality is clamped to the renderer's levels, so an edited file cannot carry a level it
// lacks into the level or the next save. The look settings load as stored: only 1 means on, and
// the options write back 0 or 1.
void GlobalVars::Load() {
    constexpr int kQualityLevels = 6;  // the renderer's levels, Lowest to Highest
    const PrefStore& prefs = PrefStore::instance();
    if (prefs.hasKey("HighScore"))
        HighScore = std::max(0, prefs.getInt("HighScore"));
    if (prefs.hasKey("GraphicsQuality"))
        GraphicsQuality = std::clamp(prefs.getInt("GraphicsQuality"), 0, kQualityLevels - 1);
    AimAssist = prefs.getInt("AimAssist", 1);
    InvertY = prefs.getInt("InvertY", 0);
}

// Health of exactly 0 counts as dead, 0.5 as alive.
bool GlobalVars::CanMove() {
    return Turkeys >= 1 && PlayerHealth > 0 && !Paused;
}

// A new static field needs an entry here for the registry's reset to reach it, or else a line in
// resetStatics, as player has.
void GlobalVars::describe(TypeBuilder<GlobalVars>& t) {
    t.staticField("Lives", &Lives)
        .staticField("Clips", &Clips)
        .staticField("Turkeys", &Turkeys)
        .staticField("TurkeysTotal", &TurkeysTotal)
        .staticField("Level", &Level)
        .staticField("LoadedLevel", &LoadedLevel)
        .staticField("Grenades", &Grenades)
        .staticField("TurkeyStartHealth", &TurkeyStartHealth)
        .staticField("TurkeySmallStartHealth", &TurkeySmallStartHealth)
        .staticField("TurkeySpittingStartHealth", &TurkeySpittingStartHealth)
        .staticField("Paused", &Paused)
        .staticField("ShowFPS", &ShowFPS)
        .staticField("CurrentGunDamage", &CurrentGunDamage)
        .staticField("TurkeyDamage", &TurkeyDamage)
        .staticField("PlayerHealth", &PlayerHealth)
        .staticField("PlayerHealthMax", &PlayerHealthMax)
        .staticField("GraphicsQuality", &GraphicsQuality)
        .staticField("Score", &Score)
        .staticField("HighScore", &HighScore)
        .staticField("ShowPaths", &ShowPaths)
        .staticField("HealthPack", &HealthPack)
        .staticField("TurkeyCallOverRange", &TurkeyCallOverRange)
        .staticField("TurkeySmallCallOverRange", &TurkeySmallCallOverRange)
        .staticField("ShowMobileControls", &ShowMobileControls)
        .staticField("AimAssist", &AimAssist)
        .staticField("InvertY", &InvertY)
        .staticField("WeaponObject", &WeaponObject)
        .staticField("WeaponStrength", &WeaponStrength)
        .staticField("WeaponHoldType", &WeaponHoldType)
        .staticField("Weapon2", &Weapon2)
        .staticField("Ammo", &Ammo)
        .staticField("AmmoMax", &AmmoMax)
        .staticField("Ammo2", &Ammo2)
        .staticField("Ammo2Max", &Ammo2Max)
        .staticField("SecondWeapon", &SecondWeapon)
        .staticField("WeaponSpread", &WeaponSpread)
        .staticField("WeaponAuto", &WeaponAuto)
        .staticField("ClipsPickup", &ClipsPickup)
        .staticField("WeaponTimer", &WeaponTimer)
        .staticField("WeaponSpeed", &WeaponSpeed)
        .staticField("WeaponAngle", &WeaponAngle)
        .staticField("OnWood", &OnWood)
        .staticField("AmmoBonus", &AmmoBonus)
        .staticField("HealthBonus", &HealthBonus)
        .staticOperation("Save", &Save)
        .staticOperation("Load", &Load)
        // The handle is no registered field, so the registry's reset does not reach it.
        .resetStatics([] { player = {}; });
}

WATTLE_RECORD(GlobalVars);

}  // namespace wattle

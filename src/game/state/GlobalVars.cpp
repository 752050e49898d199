#include "game/state/GlobalVars.h"

#include "engine/core/PrefStore.h"

namespace wattle {

void GlobalVars::IncScore(int Amount) {
    Score += Amount;
    if (Score > HighScore)
        HighScore = Score;
}

void GlobalVars::Save() {
    PrefStore& prefs = PrefStore::instance();
    prefs.setInt("HighScore", HighScore);
    prefs.setInt("GraphicsQuality", GraphicsQuality);
    prefs.setInt("AimAssist", AimAssist);
    prefs.setInt("InvertY", InvertY);
    prefs.save();
}

void GlobalVars::Load() {
    const PrefStore& prefs = PrefStore::instance();
    if (prefs.hasKey("HighScore"))
        HighScore = prefs.getInt("HighScore");
    if (prefs.hasKey("GraphicsQuality"))
        GraphicsQuality = prefs.getInt("GraphicsQuality");
    AimAssist = prefs.getInt("AimAssist", 1);
    InvertY = prefs.getInt("InvertY", 0);
}

bool GlobalVars::CanMove() {
    return Turkeys >= 1 && PlayerHealth > 0 && !Paused;
}

void GlobalVars::Reset() {
    Lives = 3;
    Clips = 0;
    Turkeys = 10;
    TurkeysTotal = 10;
    Level = 1;
    LoadedLevel = 1;
    Grenades = 0;
    TurkeyStartHealth = 100.0f;
    TurkeySmallStartHealth = 75.0f;
    TurkeySpittingStartHealth = 125.0f;
    Paused = false;
    ShowFPS = false;
    CurrentGunDamage = 20.0f;
    TurkeyDamage = 3.3f;
    PlayerHealth = 100.0f;
    PlayerHealthMax = 100.0f;
    GraphicsQuality = 2;
    Score = 0;
    HighScore = 5000;
    ShowPaths = false;
    HealthPack = 75.0f;
    TurkeyCallOverRange = 30.0f;
    TurkeySmallCallOverRange = 20.0f;
    ShowMobileControls = true;
    AimAssist = 1;
    InvertY = 0;
    WeaponObject = {};
    WeaponStrength = 1.0f;
    WeaponHoldType = 0;
    Weapon2 = 0;
    Ammo = 100;
    AmmoMax = 100;
    Ammo2 = 100;
    Ammo2Max = 100;
    SecondWeapon = 0;
    WeaponSpread = 0.0f;
    WeaponAuto = false;
    ClipsPickup = 0;
    WeaponTimer = 0.0f;
    WeaponSpeed = 0.0f;
    WeaponAngle = Quat{0, 0, 0, 0};
    OnWood = false;
    AmmoBonus = 300;
    HealthBonus = 500;
    player = nullptr;
}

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
        .resetStatics(&Reset);
}

WATTLE_RECORD(GlobalVars);

}  // namespace wattle

#pragma once
// The one process-wide record of game state shared by every component: read and written directly.
#include "engine/core/Math.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/ActionInput.h"

namespace wattle {

struct GlobalVars {
    static inline int Lives = 3;
    static inline int Clips = 0;
    static inline int Turkeys = 10;
    static inline int TurkeysTotal = 10;
    static inline int Level = 1;
    static inline int LoadedLevel = 1;
    static inline int Grenades = 0;
    static inline float TurkeyStartHealth = 100.0f;
    static inline float TurkeySmallStartHealth = 75.0f;
    static inline float TurkeySpittingStartHealth = 125.0f;
    static inline bool Paused = false;
    static inline bool ShowFPS = false;
    static inline float CurrentGunDamage = 20.0f;
    static inline float TurkeyDamage = 3.3f;
    static inline float PlayerHealth = 100.0f;
    static inline float PlayerHealthMax = 100.0f;
    static inline int GraphicsQuality = 2;
    static inline int Score = 0;
    static inline int HighScore = 5000;
    static inline bool ShowPaths = false;
    static inline float HealthPack = 75.0f;
    static inline float TurkeyCallOverRange = 30.0f;
    static inline float TurkeySmallCallOverRange = 20.0f;
    static inline bool ShowMobileControls = true;
    static inline int AimAssist = 1;
    static inline int InvertY = 0;
    static inline ObjectRef WeaponObject;
    static inline float WeaponStrength = 1.0f;
    static inline int WeaponHoldType = 0;
    static inline int Weapon2 = 0;
    static inline int Ammo = 100;
    static inline int AmmoMax = 100;
    static inline int Ammo2 = 100;
    static inline int Ammo2Max = 100;
    static inline int SecondWeapon = 0;
    static inline float WeaponSpread = 0.0f;
    static inline bool WeaponAuto = false;
    static inline int ClipsPickup = 0;
    static inline float WeaponTimer = 0.0f;
    static inline float WeaponSpeed = 0.0f;
    static inline Quat WeaponAngle{0, 0, 0, 0};
    static inline bool OnWood = false;
    static inline int AmmoBonus = 300;
    static inline int HealthBonus = 500;
    // The action-input player every reader of actions goes through; null until it is set.
    static inline ActionPlayerRef player;

    // Adds to the score and raises the high score when the score passes it. Does not save.
    static void IncScore(int Amount);
    // Writes the four saved settings and flushes the store to disk before returning.
    static void Save();
    // Reads the four saved settings (program start).
    static void Load();
    // Nothing of the player acts once the level is won, the player is dead, or while paused.
    static bool CanMove();

    static void describe(TypeBuilder<GlobalVars>& t);
};

}  // namespace wattle

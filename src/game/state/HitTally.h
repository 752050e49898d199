#pragma once
// What the player's bullets, knives and grenades have done this run: counted by each
// turkey as a hit lowers its health, read by the crosshair's hit marker. Only ever growing, so a
// reader keeps the counts it last saw and reacts to the difference.
namespace wattle {

struct HitTally {
    static inline int hurts = 0;  // hits that took health off a living turkey, the fatal ones too
    static inline int kills = 0;  // hits that took a turkey's health to 0 or below
    // Grenades gone off, and where the last one did (the buzz of a blast nearby).
    static inline int blasts = 0;
    static inline float lastBlast[3] = {0, 0, 0};
};

}  // namespace wattle

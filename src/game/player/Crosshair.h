#pragma once
// The aiming mark at the centre of the view in a level, and the hit marker on it: a short mark
// with a tick when a shot, knife or grenade hurts a turkey, a larger red one with its own sound
// for the kill. The reticle shows only while the player can act (not paused, not dead, not on
// the level-complete panel) and while the setting allows it; the marks follow the same rule but
// not the setting, as they say what a shot did.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class Crosshair : public Component {
public:
    ObjectRef Reticle;
    ObjectRef HitMark;
    ObjectRef KillMark;
    ClipRef HitSound;
    ClipRef KillSound;
    float MarkTime = 0.25f;  // seconds a mark stays up

    // The player's setting (saved with the other settings); true shows the reticle.
    static inline bool Enabled = true;

    // Turkeys hurt and killed since this crosshair started (read by scripts and tests).
    int hits() const { return hits_; }
    int kills() const { return kills_; }

    static void describe(TypeBuilder<Crosshair>& t);

protected:
    void onStart() override;
    void onFrame() override;

private:
    void play(const ClipRef& clip);

    int seenHurts_ = 0, seenKills_ = 0;
    int hits_ = 0, kills_ = 0;
    float hitLeft_ = 0, killLeft_ = 0;  // seconds each mark has left
};

}  // namespace wattle

/*
 * Turns the running totals in HitTally into marks and sounds. Start takes the totals as a
 * baseline; after that, each frame works out what is new, restarts or runs down the two mark
 * timers, and then shows or hides the three objects.
 */
#include "game/player/Crosshair.h"

#include "engine/audio/AudioPlayer.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/state/GlobalVars.h"
#include "game/state/HitTally.h"

namespace wattle {

namespace {
void show(const ObjectRef& ref, bool on) {
    if (SceneObject* o = ref.get(); o && o->shownSelf() != on)
        o->setShown(on);
}
}  // namespace

void Crosshair::onStart() {
    // Hits counted before this start must not raise a mark or a sound on the first frame.
    seenHurts_ = HitTally::hurts;
    seenKills_ = HitTally::kills;
}

void Crosshair::play(const ClipRef& clip) {
    if (AudioPlayer* audio = object().get<AudioPlayer>(); audio && clip)
        audio->playOneShot(clip);
}

void Crosshair::onFrame() {
    int newHurts = HitTally::hurts - seenHurts_;
    int newKills = HitTally::kills - seenKills_;
    // Storing the totals at once lets each hit count only once: 7 against 5 seen gives 2 new, then
    // 0 on the next frame.
    seenHurts_ = HitTally::hurts;
    seenKills_ = HitTally::kills;
    hits_ += newHurts;
    kills_ += newKills;
    // A kill outranks the plain hit it also was; a grenade's two rings in one frame tick once.
    if (newKills > 0) {
        killLeft_ = MarkTime;
        // Drops a plain mark still showing from an earlier hit, so the kill mark stands alone.
        hitLeft_ = 0;
        play(KillSound);
    } else if (newHurts > 0) {
        hitLeft_ = MarkTime;
        play(HitSound);
    } else {
        hitLeft_ -= deltaTime();
        killLeft_ -= deltaTime();
    }

    bool live = GlobalVars::CanMove();
    show(Reticle, live && Enabled);
    show(HitMark, live && hitLeft_ > 0);
    show(KillMark, live && killLeft_ > 0);
}

void Crosshair::describe(TypeBuilder<Crosshair>& t) {
    t.field("Reticle", &Crosshair::Reticle)
        .field("HitMark", &Crosshair::HitMark)
        .field("KillMark", &Crosshair::KillMark)
        .field("HitSound", &Crosshair::HitSound)
        .field("KillSound", &Crosshair::KillSound)
        .field("MarkTime", &Crosshair::MarkTime)
        .field("hits", &Crosshair::hits_)
        .field("kills", &Crosshair::kills_)
        .staticField("Enabled", &Enabled);
}

WATTLE_COMPONENT(Crosshair);

}  // namespace wattle

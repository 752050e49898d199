/*
 * Starts the sound, the fade and the timed removal together at creation, so nothing needs a
 * per-frame update; a zero or negative Time asks for removal without delay.
 */
#include "game/player/EffectLife.h"

#include "engine/anim/Tween.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace wattle {

void EffectLife::onCreate() {
    if (AudioPlayer* audio = object().get<AudioPlayer>())
        audio->playOneShot(Sound);
    Tween::of(world()).fadeTo(object(), 0, Time);
    world().destroy(object(), Time > 0 ? Time : 0);
}

void EffectLife::describe(TypeBuilder<EffectLife>& t) {
    t.field("Time", &EffectLife::Time).field("Sound", &EffectLife::Sound);
}
WATTLE_COMPONENT(EffectLife);

}  // namespace wattle

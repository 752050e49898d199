#include "engine/audio/AudioPlayer.h"

#include "engine/audio/AudioService.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace wattle {

// A hidden player still plays: a panel's button sound is often played as the panel hides.
void AudioPlayer::playOneShot(const ClipRef& c, float volumeScale) {
    if (!c)
        return;
    AudioService::of(world()).play(c.name, clamp01(volume * volumeScale));
}

void AudioPlayer::play() {
    playOneShot(clip);
}

void AudioPlayer::describe(TypeBuilder<AudioPlayer>& t) {
    t.field("clip", &AudioPlayer::clip).field("volume", &AudioPlayer::volume);
}

WATTLE_COMPONENT(AudioPlayer);

}  // namespace wattle

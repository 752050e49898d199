/*
 * Turns a clip reference and the player's settings into a call on the world's audio service,
 * placed at the object's position or flat. A one-shot's voice is dropped.
 */
#include "engine/audio/AudioPlayer.h"

#include "engine/audio/AudioService.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace wattle {

Voice AudioPlayer::start(const ClipRef& c, float volumeScale) {
    AudioService& audio = AudioService::of(world());
    float v = clamp01(volume * volumeScale);
    return spatial ? audio.playAt(c.name, object().position(), v) : audio.play(c.name, v);
}

// A hidden player still plays: a panel's button sound is often played as the panel hides.
void AudioPlayer::playOneShot(const ClipRef& c, float volumeScale) {
    if (c)
        start(c, volumeScale);
}

void AudioPlayer::play() {
    if (!clip)
        return;
    // Stopping the old voice first keeps repeated calls from stacking the clip on itself;
    // one-shots sound on.
    AudioService::of(world()).stop(own_);
    own_ = start(clip, 1);
}

void AudioPlayer::describe(TypeBuilder<AudioPlayer>& t) {
    t.field("clip", &AudioPlayer::clip)
        .field("volume", &AudioPlayer::volume)
        .field("spatial", &AudioPlayer::spatial);
}

WATTLE_COMPONENT(AudioPlayer);

}  // namespace wattle

#pragma once
// An audio player on a scene object: plays clips by name through the audio service.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class AudioPlayer : public Component {
public:
    ClipRef clip;      // the clip play() plays
    float volume = 1;  // 0..1

    // Plays a clip once over whatever this player plays; nothing for an empty clip.
    void playOneShot(const ClipRef& c, float volumeScale = 1);
    void setClip(const ClipRef& c) { clip = c; }
    // Plays the player's own clip.
    void play();

    static void describe(TypeBuilder<AudioPlayer>& t);
};

}  // namespace wattle

#pragma once
// An audio player on a scene object: plays clips by name through the audio service. A spatial
// player (objects in the world: turkeys, grenades, kits) is heard from its object's position,
// panned and faded from the listener; a flat one (interface panels, the level controller) is
// heard as it is.
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class AudioPlayer : public Component {
public:
    ClipRef clip;          // the clip play() plays
    float volume = 1;      // 0..1
    bool spatial = false;  // heard from the object's position

    // Plays a clip once over whatever this player plays; nothing for an empty clip.
    void playOneShot(const ClipRef& c, float volumeScale = 1);
    void setClip(const ClipRef& c) { clip = c; }
    // Plays the player's own clip, replacing what the last play() still sounds.
    void play();

    static void describe(TypeBuilder<AudioPlayer>& t);

private:
    Voice start(const ClipRef& c, float volumeScale);
    Voice own_;  // the voice of the last play()
};

}  // namespace wattle

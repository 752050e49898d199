#pragma once
// Sound playback by clip name. Every play is counted per clip, so headless runs and tests can
// check what would have been heard; with a sound device attached (a windowed run) the clip's
// synthesised samples sound too, at the master and effects volumes, and a play from a place in
// the world is panned and faded by its distance from the listener.
//
// Every clip is an effect: the interface click and the fanfare follow the effects volume too.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/WorldService.h"

namespace wattle {

class World;

class AudioService : public WorldService {
public:
    // The world's service, made on first use with the world's sounds folder.
    static AudioService& of(World& world);

    // Plays a clip once over whatever plays; volume 0..1. Heard as it is, unplaced.
    Voice play(std::string_view clip, float volume = 1.0f);
    // Plays a clip once from a world position: panned and faded from the listener (unplaced
    // while there is no listener).
    Voice playAt(std::string_view clip, Vec3 position, float volume = 1.0f);
    // Stops one voice (a player's own clip, replaced by its next one).
    void stop(Voice v);
    bool playing(Voice v) const { return device_ && device_->playing(v); }

    int playCount(std::string_view clip) const;
    int totalPlays() const { return total_; }
    void resetCounts();

    // The object whose position and right side placed sounds are heard from (the player's
    // camera); an empty reference places nothing.
    void setListener(ObjectRef listener) { listener_ = listener; }
    ObjectRef listener() const { return listener_; }

    // 0..1; both multiply every clip, those sounding included.
    void setMasterVolume(float v);
    void setEffectsVolume(float v);
    float masterVolume() const { return master_; }
    float effectsVolume() const { return effects_; }

    // The device clips sound on; null (the default) plays nothing. Reads every recipe at once,
    // so no play waits for synthesis.
    void attachDevice(AudioDevice* device);
    AudioDevice* device() const { return device_; }
    SoundBank& sounds() { return sounds_; }

    // Sees every play (clip, volume before placing), device or not.
    std::function<void(const std::string& clip, float volume)> backend;

private:
    Voice sound(std::string_view clip, float gain, float pan);
    void count(std::string_view clip, float volume);

    std::map<std::string, int, std::less<>> counts_;
    int total_ = 0;
    SoundBank sounds_;
    AudioDevice* device_ = nullptr;
    ObjectRef listener_;
    float master_ = 1, effects_ = 1;
};

}  // namespace wattle

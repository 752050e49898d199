/*
 * Plays sound clips on the mixer's channels through one shared device. open starts the driver and
 * mixer; play turns a clip into a mixer chunk once, finds a free channel and returns a Voice,
 * which playing, stop and volumeOf later check against that channel's serial. Without an open
 * device, play starts nothing and the queries report no sound. The mixer calls postMix on its
 * audio thread, and a mutex guards the tap shared with it.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/SoundBank.h"
#include "engine/audio/Synth.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

namespace wattle {

AudioDevice& AudioDevice::shared() {
    static AudioDevice device;
    return device;
}

bool AudioDevice::open() {
    if (open_)
        return true;
    std::string error;
    if (!audioInit_ && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
    } else {
        audioInit_ = true;
        // No format changes allowed: the mixer converts, and the clips need no resampling here.
        if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0)
            error = Mix_GetError();
    }
    if (!error.empty()) {
        // A driver that started but found no device stays up until close(): stopping it now
        // would wait for its device-watching thread (about 100 ms with ALSA) in the middle of
        // the start.
        Log::warning("No sound device (" + error + "); the game runs silent");
        return false;
    }
    Mix_AllocateChannels(kVoices);
    channels_.assign(kVoices, Channel{});
    Mix_SetPostMix(&AudioDevice::postMix, this);
    open_ = true;
    return true;
}

void AudioDevice::close() {
    if (!open_) {
        if (audioInit_)  // the driver a failed open left up
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioInit_ = false;
        return;
    }
    // Playback stops before the chunks it reads are freed, and the mixer closes before its driver.
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    for (auto& [key, entry] : chunks_) Mix_FreeChunk(entry.second);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioInit_ = false;
    open_ = false;
    channels_.clear();
}

// The map is keyed by the clip's address, and each entry holds the shared_ptr too, so that address
// cannot pass to another clip while its chunk is kept.
Mix_Chunk* AudioDevice::chunkFor(const std::shared_ptr<const Sound>& sound) {
    auto it = chunks_.find(sound.get());
    if (it != chunks_.end())
        return it->second.second;
    // Through a WAV image, so the mixer does the mono-to-stereo conversion itself.
    std::vector<std::uint8_t> wav = wavBytes(sound->samples, kSampleRate);
    Mix_Chunk* chunk =
        Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!chunk) {
        Log::warning("Sound clip \"" + sound->name + "\" cannot be played: " + Mix_GetError());
        return nullptr;
    }
    chunks_.emplace(sound.get(), std::make_pair(sound, chunk));
    return chunk;
}

// Only the far side is lowered: pan 0 gives 255 and 255, 0.5 gives 128 and 255, -1 gives 255 and
// 0.
void AudioDevice::panGains(float pan, int& left, int& right) {
    pan = std::clamp(pan, -1.0f, 1.0f);
    left = static_cast<int>(std::lround(255 * std::min(1.0f, 1 - pan)));
    right = static_cast<int>(std::lround(255 * std::min(1.0f, 1 + pan)));
}

namespace {
int mixVolume(float gain) {
    return static_cast<int>(std::lround(MIX_MAX_VOLUME * std::clamp(gain, 0.0f, 1.0f)));
}
}  // namespace

Voice AudioDevice::play(const std::shared_ptr<const Sound>& sound, float gain, float pan) {
    if (!open_ || !sound || sound->samples.empty())
        return {};
    Mix_Chunk* chunk = chunkFor(sound);
    // With every channel busy this is -1: the new sound is dropped and none is cut off.
    int channel = chunk ? Mix_GroupAvailable(-1) : -1;
    if (channel < 0)
        return {};
    // Volume and panning go on before the start, so no block mixes at the wrong level.
    int left = 255, right = 255;
    panGains(pan, left, right);
    Mix_SetPanning(channel, static_cast<Uint8>(left), static_cast<Uint8>(right));
    Mix_Volume(channel, mixVolume(gain * gain_));
    if (Mix_PlayChannel(channel, chunk, 0) < 0)
        return {};
    Channel& c = channels_[channel];
    c.serial = nextSerial_++;
    // Kept without the device's gain, so setGain can work the volume out again: 0.5 under a device
    // gain of 0.5 plays at 32 of 128, and at 64 once that gain is 1.
    c.gain = gain;
    return Voice{channel, c.serial};
}

// Channels are reused, so the serial tells whether this voice's sound is still the one there:
// after serial 7 ends and 8 starts on the same channel, the voice with 7 reads as not playing.
bool AudioDevice::playing(Voice v) const {
    return open_ && v.channel >= 0 && v.channel < static_cast<int>(channels_.size()) &&
           channels_[v.channel].serial == v.serial && Mix_Playing(v.channel) != 0;
}

void AudioDevice::stop(Voice v) {
    if (playing(v))
        Mix_HaltChannel(v.channel);
}

int AudioDevice::voicesPlaying() const {
    return open_ ? Mix_Playing(-1) : 0;
}

int AudioDevice::volumeOf(Voice v) const {
    return playing(v) ? Mix_Volume(v.channel, -1) : -1;
}

void AudioDevice::setGain(float gain) {
    gain_ = std::clamp(gain, 0.0f, 1.0f);
    if (!open_)
        return;
    for (int i = 0; i < static_cast<int>(channels_.size()); ++i)
        if (channels_[i].serial != 0 && Mix_Playing(i))
            Mix_Volume(i, mixVolume(channels_[i].gain * gain_));
}

// postMix holds this mutex while the tap runs, so the old tap has finished once this returns, and
// a tap must not call it itself.
void AudioDevice::setOutputTap(Tap tap) {
    std::lock_guard<std::mutex> lock(tapMutex_);
    tap_ = std::move(tap);
}

void AudioDevice::postMix(void* self, std::uint8_t* stream, int length) {
    auto* d = static_cast<AudioDevice*>(self);
    std::lock_guard<std::mutex> lock(d->tapMutex_);
    // length is in bytes and a stereo 16-bit frame takes 4, so 4096 bytes are 1024 frames.
    if (d->tap_)
        d->tap_(reinterpret_cast<const std::int16_t*>(stream), length / 4);
}

}  // namespace wattle

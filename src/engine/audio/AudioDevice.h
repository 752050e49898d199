#pragma once
// The sound device through SDL2_mixer: 44.1 kHz 16-bit stereo, 32 voices. A windowed run opens
// the shared device once at start-up; headless runs never do, and play nothing.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace wattle {

struct Sound;

// One sounding clip on the device; stale once its channel plays something else.
struct Voice {
    int channel = -1;
    std::uint64_t serial = 0;
    explicit operator bool() const { return channel >= 0; }
};

class AudioDevice {
public:
    static constexpr int kVoices = 32;

    AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    // An open device is closed; a driver a failed open left up goes with the process, so that
    // no exit waits for it either.
    ~AudioDevice() {
        if (open_)
            close();
    }

    // The program's device, opened by the windowed app and closed at exit.
    static AudioDevice& shared();

    // Opens the device of SDL's audio driver (SDL_AUDIODRIVER chooses one). Without a device
    // it logs one line, the game runs silent, and false comes back.
    bool open();
    void close();
    bool isOpen() const { return open_; }

    // Starts a sound on a free voice. gain 0..1; pan -1 (left) to 1 (right). With every voice
    // busy, or a silent clip, nothing sounds and the voice is empty.
    Voice play(const std::shared_ptr<const Sound>& sound, float gain, float pan);
    void stop(Voice v);
    bool playing(Voice v) const;
    int voicesPlaying() const;
    // Mixer volume of a voice, 0..128 (for checks); -1 for a stale voice.
    int volumeOf(Voice v) const;

    // Multiplies every voice's gain, those playing included (master times effects volume).
    void setGain(float gain);

    // Sees every mixed block of interleaved stereo frames (a meter, a test); empty to stop.
    // Called on the audio thread.
    using Tap = std::function<void(const std::int16_t* frames, int count)>;
    void setOutputTap(Tap tap);

    // Left and right channel gains, 0..255, for a pan; the near side stays at full level.
    static void panGains(float pan, int& left, int& right);

private:
    Mix_Chunk* chunkFor(const std::shared_ptr<const Sound>& sound);
    static void postMix(void* self, std::uint8_t* stream, int length);

    bool open_ = false;
    bool audioInit_ = false;
    float gain_ = 1;
    std::uint64_t nextSerial_ = 1;
    struct Channel {
        std::uint64_t serial = 0;
        float gain = 0;  // before the device gain
    };
    std::vector<Channel> channels_;
    std::map<const Sound*, std::pair<std::shared_ptr<const Sound>, Mix_Chunk*>> chunks_;
    std::mutex tapMutex_;
    Tap tap_;
};

}  // namespace wattle

#pragma once
// The clips of one program: each read from its recipe under the sounds folder on first use and
// kept. A clip that no recipe provides, or whose recipe is bad, gets one log line and is silent.
#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/audio/SoundRecipe.h"

namespace wattle {

struct Sound {
    std::string name;
    std::vector<std::int16_t> samples;  // mono, kSampleRate
};

class SoundBank {
public:
    SoundBank() = default;
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;
    ~SoundBank();  // waits for the clips still being synthesised

    void setFolder(std::filesystem::path folder);
    const std::filesystem::path& folder() const { return folder_; }

    // Reads the clip's recipe if it was not read yet; false for a silent clip.
    bool check(std::string_view name);
    // The clip's samples, synthesised on first use (or waited for, when loadAll's workers have
    // not reached it yet); null for a silent clip.
    std::shared_ptr<const Sound> sound(std::string_view name);
    // Reads every recipe of the folder now and synthesises the clips on worker threads, so the
    // start does not wait for them and a play seldom does. The samples are the same as those
    // sound() makes by itself.
    void loadAll();
    // Waits until loadAll's workers are done.
    void finishLoading();

private:
    struct Entry {
        std::optional<SoundRecipe> recipe;  // empty: silent
        std::shared_ptr<const Sound> sound;
        std::shared_future<std::shared_ptr<const Sound>> pending;  // a worker is making it
    };
    Entry& entry(std::string_view name);

    std::filesystem::path folder_;
    std::map<std::string, Entry, std::less<>> entries_;
    std::vector<std::thread> workers_;
};

// Renders the clip NAME of the sounds folder into a WAV file, for listening and measuring.
// Returns 0, or 2 with one error line logged.
int renderSoundFile(const std::filesystem::path& soundsFolder, const std::string& name,
                    const std::string& wavPath);

}  // namespace wattle

#pragma once
// Sound playback by clip name. Every play is counted per clip, so headless runs and tests can
// check what would have been heard; a windowed run hands the play to its back end.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/WorldService.h"

namespace wattle {

class World;

class AudioService : public WorldService {
public:
    static AudioService& of(World& world);

    // Plays a clip once over whatever plays; volume 0..1.
    void play(std::string_view clip, float volume = 1.0f);
    int playCount(std::string_view clip) const;
    int totalPlays() const { return total_; }
    void resetCounts();

    // The sound back end (SDL2_mixer in a windowed run); unset, nothing is heard.
    std::function<void(const std::string& clip, float volume)> backend;

private:
    std::map<std::string, int, std::less<>> counts_;
    int total_ = 0;
};

}  // namespace wattle

#include "engine/audio/AudioService.h"

#include "engine/core/ServiceRegistry.h"
#include "engine/core/World.h"

namespace wattle {

AudioService& AudioService::of(World& world) {
    if (auto* s = world.service<AudioService>())
        return *s;
    return world.addService(std::make_unique<AudioService>());
}

void AudioService::play(std::string_view clip, float volume) {
    if (clip.empty())
        return;
    auto it = counts_.find(clip);
    if (it == counts_.end())
        counts_.emplace(std::string(clip), 1);
    else
        ++it->second;
    ++total_;
    if (backend)
        backend(std::string(clip), volume);
}

int AudioService::playCount(std::string_view clip) const {
    auto it = counts_.find(clip);
    return it == counts_.end() ? 0 : it->second;
}

void AudioService::resetCounts() {
    counts_.clear();
    total_ = 0;
}

namespace {
const bool installed = registerServiceInstaller(
    50, "audio", [](World& w, const ServiceContext&) { AudioService::of(w); });
}

}  // namespace wattle

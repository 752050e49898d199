/*
 * Counts each named play, reports it to the backend callback, then passes the clip's samples to
 * the device if one is attached. A placed play gets its gain and pan from the listener after
 * counting, so the count and the callback see the volume as asked for. Master and effects volume
 * are kept here and reach the device as one product.
 */
#include "engine/audio/AudioService.h"

#include <algorithm>

#include "engine/audio/Spatial.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/core/World.h"

namespace wattle {

AudioService& AudioService::of(World& world) {
    if (auto* s = world.service<AudioService>())
        return *s;
    auto service = std::make_unique<AudioService>();
    // The folder comes first: the bank reads recipes from it and keeps what it found.
    service->sounds_.setFolder(world.scenes().assetsRoot() / "sounds");
    return world.addService(std::move(service));
}

void AudioService::count(std::string_view clip, float volume) {
    auto it = counts_.find(clip);
    if (it == counts_.end())
        counts_.emplace(std::string(clip), 1);
    else
        ++it->second;
    ++total_;
    if (backend)
        backend(std::string(clip), volume);
}

Voice AudioService::sound(std::string_view clip, float gain, float pan) {
    // Headless, a clip's recipe is still read once, so a missing or bad one is logged alike.
    if (!device_) {
        sounds_.check(clip);
        return {};
    }
    return device_->play(sounds_.sound(clip), gain, pan);
}

Voice AudioService::play(std::string_view clip, float volume) {
    if (clip.empty())
        return {};
    count(clip, volume);
    return sound(clip, volume, 0);
}

Voice AudioService::playAt(std::string_view clip, Vec3 position, float volume) {
    if (clip.empty())
        return {};
    count(clip, volume);
    // With no listener the default mix stays, gain 1 and pan 0. Past kFar the gain is 0, yet the
    // play was counted.
    SpatialMix m;
    if (SceneObject* ear = listener_.get())
        m = spatialise(ear->position(), ear->right(), position);
    return sound(clip, volume * m.gain, m.pan);
}

void AudioService::stop(Voice v) {
    if (device_)
        device_->stop(v);
}

int AudioService::playCount(std::string_view clip) const {
    auto it = counts_.find(clip);
    return it == counts_.end() ? 0 : it->second;
}

void AudioService::resetCounts() {
    counts_.clear();
    total_ = 0;
}

void AudioService::setMasterVolume(float v) {
    master_ = std::clamp(v, 0.0f, 1.0f);
    if (device_)
        device_->setGain(master_ * effects_);
}

void AudioService::setEffectsVolume(float v) {
    effects_ = std::clamp(v, 0.0f, 1.0f);
    if (device_)
        device_->setGain(master_ * effects_);
}

void AudioService::attachDevice(AudioDevice* device) {
    // A device that failed to open counts as none, so that run goes on like a headless one.
    device_ = device && device->isOpen() ? device : nullptr;
    if (device_) {
        // Volumes set before this point were only stored, so they are handed over now.
        device_->setGain(master_ * effects_);
        sounds_.loadAll();
    }
}

namespace {
// A windowed run has opened the shared device before the services install; headless never has.
const bool installed =
    registerServiceInstaller(50, "audio", [](World& w, const ServiceContext& context) {
        AudioService& audio = AudioService::of(w);
        if (!context.headless)
            audio.attachDevice(&AudioDevice::shared());
    });
}  // namespace

}  // namespace wattle

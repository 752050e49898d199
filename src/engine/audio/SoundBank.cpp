#include "engine/audio/SoundBank.h"

#include "engine/audio/Synth.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

namespace wattle {

namespace fs = std::filesystem;

namespace {
// Clip names are plain file names: nothing that climbs out of the sounds folder.
bool plainName(std::string_view name) {
    return !name.empty() && name.find_first_of("/\\") == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

// Each clip its own noise, so the four footsteps of one recipe shape still differ.
std::uint32_t nameSeed(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}
}  // namespace

void SoundBank::setFolder(fs::path folder) {
    folder_ = std::move(folder);
    entries_.clear();
}

SoundBank::Entry& SoundBank::entry(std::string_view name) {
    auto it = entries_.find(name);
    if (it != entries_.end())
        return it->second;
    Entry e;
    fs::path file = folder_ / (std::string(name) + ".json");
    std::error_code ec;
    if (!plainName(name) || !fs::is_regular_file(file, ec)) {
        Log::line("Sound clip \"" + std::string(name) + "\": no recipe " + file.string() +
                  "; the clip is silent");
    } else {
        SoundRecipe recipe;
        std::string error;
        if (loadSoundRecipe(file.string(), recipe, error))
            e.recipe = std::move(recipe);
        else
            Log::line(error + "; the clip is silent");
    }
    return entries_.emplace(std::string(name), std::move(e)).first->second;
}

bool SoundBank::check(std::string_view name) {
    return entry(name).recipe.has_value();
}

std::shared_ptr<const Sound> SoundBank::sound(std::string_view name) {
    Entry& e = entry(name);
    if (e.recipe && !e.sound) {
        auto s = std::make_shared<Sound>();
        s->name = std::string(name);
        s->samples = synthesise(*e.recipe, nameSeed(name));
        e.sound = std::move(s);
    }
    return e.sound;
}

void SoundBank::loadAll() {
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(folder_, ec))
        if (f.path().extension() == ".json")
            sound(f.path().stem().string());
}

int renderSoundFile(const fs::path& soundsFolder, const std::string& name,
                    const std::string& wavPath) {
    // A clip is named as the scenes name it; a path is never looked up.
    if (!plainName(name)) {
        Log::line("--render-sound: unknown clip \"" + name.substr(0, 200) +
                  "\" (a name, not a path)");
        return 2;
    }
    SoundBank bank;
    bank.setFolder(soundsFolder);
    std::shared_ptr<const Sound> s = bank.sound(name);
    if (!s)
        return 2;  // the bank logged why
    std::string error;
    if (!writeWavFile(wavPath, s->samples, kSampleRate, error)) {
        Log::line(error);
        return 2;
    }
    return 0;
}

}  // namespace wattle

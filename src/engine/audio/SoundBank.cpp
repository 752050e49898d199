#include "engine/audio/SoundBank.h"

#include <algorithm>
#include <atomic>
#include <system_error>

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

SoundBank::~SoundBank() {
    finishLoading();
}

void SoundBank::setFolder(fs::path folder) {
    finishLoading();
    folder_ = std::move(folder);
    entries_.clear();
}

void SoundBank::finishLoading() {
    for (std::thread& t : workers_) t.join();
    workers_.clear();
}

SoundBank::Entry& SoundBank::entry(std::string_view name) {
    auto it = entries_.find(name);
    if (it != entries_.end())
        return it->second;
    Entry e;
    fs::path file = folder_ / (std::string(name) + ".json");
    std::error_code ec;
    if (!plainName(name) || !fs::is_regular_file(file, ec)) {
        Log::warning("Sound clip \"" + std::string(name) + "\": no recipe " + file.string() +
                     "; the clip is silent");
    } else {
        if (Result<SoundRecipe> recipe = loadSoundRecipe(file.string()))
            e.recipe = std::move(*recipe);
        else
            Log::warning(recipe.error() + "; the clip is silent");
    }
    return entries_.emplace(std::string(name), std::move(e)).first->second;
}

bool SoundBank::check(std::string_view name) {
    return entry(name).recipe.has_value();
}

namespace {
std::shared_ptr<const Sound> makeSound(std::string name, const SoundRecipe& recipe) {
    auto s = std::make_shared<Sound>();
    s->samples = synthesise(recipe, nameSeed(name));
    s->name = std::move(name);
    return s;
}

// One clip for a worker: its own copies, so nothing is shared with the bank but the result.
struct SynthJob {
    std::string name;
    SoundRecipe recipe;
    std::promise<std::shared_ptr<const Sound>> done;
};
// Synthesis is a few milliseconds of arithmetic a clip; a handful of threads covers the bank
// in a fraction of the time one would take.
constexpr unsigned kMaxWorkers = 4;
}  // namespace

std::shared_ptr<const Sound> SoundBank::sound(std::string_view name) {
    Entry& e = entry(name);
    if (e.recipe && !e.sound) {
        if (e.pending.valid()) {
            e.sound = e.pending.get();
            e.pending = {};
        } else {
            e.sound = makeSound(std::string(name), *e.recipe);
        }
    }
    return e.sound;
}

void SoundBank::loadAll() {
    auto jobs = std::make_shared<std::vector<SynthJob>>();
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != ".json")
            continue;
        std::string name = it->path().stem().string();
        Entry& e = entry(name);
        if (e.recipe && !e.sound && !e.pending.valid())
            jobs->push_back({std::move(name), *e.recipe, {}});
    }
    if (jobs->empty())
        return;
    // Directory order is no order at all: sorted, every run hands the clips out alike.
    std::sort(jobs->begin(), jobs->end(),
              [](const SynthJob& a, const SynthJob& b) { return a.name < b.name; });
    for (SynthJob& j : *jobs) entries_.find(j.name)->second.pending = j.done.get_future().share();
    auto next = std::make_shared<std::atomic<std::size_t>>(0);
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::size_t count = std::min<std::size_t>({jobs->size(), kMaxWorkers, cores});
    try {
        for (std::size_t i = 0; i < count; ++i)
            workers_.emplace_back([jobs, next] {
                for (std::size_t k = (*next)++; k < jobs->size(); k = (*next)++) {
                    SynthJob& j = (*jobs)[k];
                    j.done.set_value(makeSound(j.name, j.recipe));
                }
            });
    } catch (const std::system_error&) {
        // One worker gets through the whole list; with none, each clip is made on first use.
        if (workers_.empty())
            for (SynthJob& j : *jobs) entries_.find(j.name)->second.pending = {};
    }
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
    if (Result<> written = writeWavFile(wavPath, s->samples, kSampleRate); !written) {
        Log::warning("--render-sound: " + written.error());
        return 2;
    }
    return 0;
}

}  // namespace wattle

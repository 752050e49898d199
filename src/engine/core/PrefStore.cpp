#include "engine/core/PrefStore.h"

#include <SDL.h>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"

namespace wattle {

namespace fs = std::filesystem;

namespace {
bool g_failBeforeRename = false;
}  // namespace

PrefStore& PrefStore::instance() {
    static PrefStore store;
    return store;
}

std::string PrefStore::defaultPath() {
    char* base = SDL_GetPrefPath("Wattle", "Wattle");
    std::string folder = base ? base : "";
    SDL_free(base);
    return folder + "prefs.json";
}

void PrefStore::failNextSaveBeforeRename() {
    g_failBeforeRename = true;
}

int PrefStore::getInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

bool PrefStore::open(const std::string& path) {
    path_ = path;
    clear();
    std::error_code ec;
    if (!fs::exists(path, ec))
        return true;
    // A folder (or anything else that is not a file) is not ours to move.
    if (!fs::is_regular_file(path, ec)) {
        Log::warning("Preferences file " + path + " is not a file; using defaults");
        return false;
    }

    std::optional<std::string> text = readWholeFile(path);
    std::string problem = text ? readValues(*text, path) : "cannot be read";
    if (problem.empty())
        return true;

    clear();
    std::string aside = path + ".damaged";
    for (int n = 2; fs::exists(aside, ec); ++n) aside = path + ".damaged-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec)
        Log::warning("Preferences file " + path + " " + problem + "; could not move it aside (" +
                     ec.message() + "); using defaults");
    else
        Log::warning("Preferences file " + path + " " + problem + "; kept as " + aside +
                     "; using defaults");
    return false;
}

std::string PrefStore::readValues(const std::string& text, const std::string& name) {
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return "is not a JSON object of integers";
    // One odd value costs only its own key.
    for (auto& [key, value] : doc.items()) {
        bool fits = value.is_number_integer() &&
                    (value.is_number_unsigned()
                         ? value.get<std::uint64_t>() <=
                               static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                         : value.get<long long>() >= std::numeric_limits<int>::min() &&
                               value.get<long long>() <= std::numeric_limits<int>::max());
        if (!fits) {
            Log::warning("Preferences file " + name + ": \"" + key + "\" holds " + value.dump() +
                         ", not a 32-bit integer; skipped");
            skipped_[key] = value.dump();
            continue;
        }
        values_[key] = value.get<int>();
    }
    return {};
}

bool PrefStore::openText(const std::string& text, const std::string& name) {
    path_.clear();
    clear();
    if (text.empty())
        return true;
    std::string problem = readValues(text, name);
    if (problem.empty())
        return true;
    clear();
    Log::warning("Preferences file " + name + " " + problem + "; using defaults");
    return false;
}

bool PrefStore::save() {
    if (path_.empty())
        return false;
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [key, value] : skipped_)
        if (!values_.count(key))
            doc[key] = nlohmann::json::parse(value, nullptr, false);
    for (auto& [key, value] : values_) doc[key] = value;
    std::string data = doc.dump(2) + "\n";

    std::string error;
    bool stop = g_failBeforeRename;
    g_failBeforeRename = false;
    if (!writeFileAtomically(path_, data, error, stop)) {
        if (!stop)
            Log::warning("Preferences file " + error);
        return false;
    }
    return true;
}

}  // namespace wattle

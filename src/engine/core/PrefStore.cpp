#include "engine/core/PrefStore.h"

#include <SDL.h>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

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
    values_.clear();
    std::error_code ec;
    if (!fs::exists(path, ec))
        return true;

    std::string problem;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = "cannot be read";
    } else {
        std::ostringstream ss;
        ss << in.rdbuf();
        auto doc = nlohmann::json::parse(ss.str(), nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            problem = "is not a JSON object of integers";
        } else {
            for (auto& [key, value] : doc.items()) {
                bool fits = value.is_number_integer() &&
                            value.get<long long>() >= std::numeric_limits<int>::min() &&
                            value.get<long long>() <= std::numeric_limits<int>::max();
                if (!fits) {
                    problem = "holds a value that is not a 32-bit integer under \"" + key + "\"";
                    break;
                }
                values_[key] = value.get<int>();
            }
        }
    }
    if (problem.empty())
        return true;

    values_.clear();
    in.close();
    std::string aside = path + ".damaged";
    for (int n = 2; fs::exists(aside, ec); ++n) aside = path + ".damaged-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec)
        Log::line("Preferences file " + path + " " + problem + "; could not move it aside (" +
                  ec.message() + "); using defaults");
    else
        Log::line("Preferences file " + path + " " + problem + "; kept as " + aside +
                  "; using defaults");
    return false;
}

bool PrefStore::save() {
    if (path_.empty())
        return false;
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [key, value] : values_) doc[key] = value;
    std::string data = doc.dump(2) + "\n";

    std::string error;
    bool stop = g_failBeforeRename;
    g_failBeforeRename = false;
    if (!writeFileAtomically(path_, data, error, stop)) {
        if (!stop)
            Log::line("Preferences file " + error);
        return false;
    }
    return true;
}

}  // namespace wattle

#include "engine/core/PrefStore.h"

#include <SDL.h>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "platform/files/Files.h"

namespace wattle {

namespace {
bool g_failBeforeRename = false;

}  // namespace

PrefStore& PrefStore::instance() {
    static PrefStore store;
    return store;
}

std::string PrefStore::defaultPath() {
    char* base = SDL_GetPrefPath("Wattle", "Wattle");
    // SDL returns null when it has no folder to offer; the bare file name is then relative to the
    // working directory. The returned string belongs to the caller, hence the SDL_free.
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
    refused_ = false;
    clear();
    FileRead read = readRegularFile(path, kMaxSettingsFileBytes);
    if (read.status == FileRead::Status::Missing)
        return true;
    if (read.refused()) {
        // Makes every save return false until another open, so whatever sits at the path is left
        // untouched.
        refused_ = true;
        Log::warning("Preferences file " + path + " " + read.why +
                     "; using defaults, and nothing is saved");
        return false;
    }
    // A file that exists but cannot be read takes the same route as one that does not parse: it is
    // moved aside.
    std::string problem = read.ok() ? readValues(read.text, path) : read.why;
    if (problem.empty())
        return true;

    clear();
    std::string error;
    std::string aside = moveFileAside(path, error);
    if (aside.empty())
        Log::warning("Preferences file " + path + " " + problem + "; could not move it aside (" +
                     error + "); using defaults");
    else
        Log::warning("Preferences file " + path + " " + problem + "; kept as " + aside +
                     "; using defaults");
    return false;
}

std::string PrefStore::readValues(const std::string& text, const std::string& name) {
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return "is not a JSON object of integers";
    // One odd value costs only its own key. The first few are named; a file of thousands of
    // them gets one line for the rest.
    constexpr int kNamedSkips = 5;
    int skips = 0;
    for (auto& [key, value] : doc.items()) {
        // The parser stores non-negative integers as unsigned, so they are compared unsigned. Read
        // as a long long, 18446744073709551615 would turn into -1 and seem to fit.
        bool fits = value.is_number_integer() &&
                    (value.is_number_unsigned()
                         ? value.get<std::uint64_t>() <=
                               static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                         : value.get<long long>() >= std::numeric_limits<int>::min() &&
                               value.get<long long>() <= std::numeric_limits<int>::max());
        if (!fits) {
            // With 12 odd values, five get a line of their own and the line after the loop reports
            // 7 more.
            if (++skips <= kNamedSkips)
                Log::warning("Preferences file " + name + ": \"" + briefText(key) + "\" holds " +
                             briefText(value.dump()) + ", not a 32-bit integer; skipped");
            skipped_[key] = value.dump();
            continue;
        }
        values_[key] = value.get<int>();
    }
    if (skips > kNamedSkips)
        Log::line("Preferences file " + name + ": " + std::to_string(skips - kNamedSkips) +
                  " more keys hold no 32-bit integer; skipped");
    return {};
}

bool PrefStore::openText(const std::string& text, const std::string& name) {
    // With no path, save returns before it writes anything.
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
    if (path_.empty() || refused_)
        return false;
    nlohmann::json doc = nlohmann::json::object();
    // A skipped value goes back as it stood unless the key has since been given an integer, which
    // then wins.
    for (auto& [key, value] : skipped_)
        if (!values_.count(key))
            doc[key] = nlohmann::json::parse(value, nullptr, false);
    for (auto& [key, value] : values_) doc[key] = value;
    std::string data = doc.dump(2) + "\n";

    std::string error;
    bool stop = g_failBeforeRename;
    // Cleared before the write, so the forced stop affects one save only; that stop returns false
    // without a log line.
    g_failBeforeRename = false;
    if (!writeFileAtomically(path_, data, error, stop)) {
        if (!stop)
            Log::warning("Preferences file " + error);
        return false;
    }
    return true;
}

}  // namespace wattle

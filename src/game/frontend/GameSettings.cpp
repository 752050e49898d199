/*
 * Keeps the settings in a flat JSON object, driven by two tables that tie each key to a member of
 * GameSettings, so that checking, loading, clamping and saving loop over the same entries. Loading
 * passes the parsed text through problemOf before any field is filled; a file with a problem is
 * handed to moveFileAside and the defaults are returned. Saving builds the whole text in memory
 * first and leaves the replacing of the old file to writeFileAtomically.
 */
#include "game/frontend/GameSettings.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

namespace wattle {

namespace fs = std::filesystem;

namespace {
// An entry in this table is all a new number needs to be checked, loaded, clamped and saved. The
// key is the name used in files already written, so after renaming one the old value is ignored as
// unknown.
struct RealKey {
    const char* key;
    float GameSettings::*field;
    float lo, hi;
};
constexpr RealKey kReals[] = {
    {"masterVolume", &GameSettings::masterVolume, 0.0f, 1.0f},
    {"effectsVolume", &GameSettings::effectsVolume, 0.0f, 1.0f},
    {"lookSensitivity", &GameSettings::lookSensitivity, 0.1f, 3.0f},
    {"stickDeadZone", &GameSettings::stickDeadZone, 0.0f, 0.5f},
    {"fieldOfView", &GameSettings::fieldOfView, 50.0f, 100.0f},
};
struct FlagKey {
    const char* key;
    bool GameSettings::*field;
};
constexpr FlagKey kFlags[] = {
    {"fullscreen", &GameSettings::fullscreen},
    {"vsync", &GameSettings::vsync},
};

// What is wrong with the document, or empty when it can be read.
std::string problemOf(const nlohmann::json& doc) {
    if (doc.is_discarded() || !doc.is_object())
        return "is not a JSON object";
    // A missing key is not a problem: its field keeps the default, so a file written before a
    // setting existed still loads.
    for (const RealKey& r : kReals)
        if (doc.contains(r.key) &&
            (!doc[r.key].is_number() || !std::isfinite(doc[r.key].get<double>())))
            return std::string("holds no number under \"") + r.key + "\"";
    for (const FlagKey& f : kFlags)
        if (doc.contains(f.key) && !doc[f.key].is_boolean())
            return std::string("holds no true or false under \"") + f.key + "\"";
    return {};
}
}  // namespace

GameSettings& GameSettings::current() {
    // Made with the defaults on first use; filling it from the file is left to the caller.
    static GameSettings settings;
    return settings;
}

void GameSettings::clampToRanges() {
    // A masterVolume of 7 becomes 1 and a fieldOfView of 20 becomes 50.
    for (const RealKey& r : kReals) this->*r.field = std::clamp(this->*r.field, r.lo, r.hi);
}

std::string settingsPathBeside(const std::string& prefsPath) {
    fs::path p(prefsPath);
    if (p.filename() == "prefs.json")
        return (p.parent_path() / "settings.json").string();
    return (p.parent_path() / (p.stem().string() + ".settings.json")).string();
}

std::string& gameSettingsPath() {
    static std::string path;
    return path;
}

GameSettings loadGameSettings(const std::string& path) {
    GameSettings s;
    std::error_code ec;
    // With an error code, exists() answers false instead of throwing, so a path that cannot be
    // examined gives the defaults too, without a log line.
    if (!fs::exists(path, ec))
        return s;
    std::string problem;
    nlohmann::json doc;
    {
        // The stream lives only in this block, so the file is closed before moveFileAside is
        // called; Windows can refuse to move a file that is still open.
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            problem = "cannot be read";
        } else {
            std::ostringstream ss;
            ss << in.rdbuf();
            // The false turns parse exceptions off: bad text gives a discarded value, which
            // problemOf tests for first.
            doc = nlohmann::json::parse(ss.str(), nullptr, false);
            problem = problemOf(doc);
        }
    }
    if (problem.empty()) {
        // The whole document has passed the type checks by now, so get() cannot throw here, and
        // one bad value rejects the file instead of leaving a mixture of read and default
        // settings.
        for (const RealKey& r : kReals)
            if (doc.contains(r.key))
                s.*r.field = doc[r.key].get<float>();
        for (const FlagKey& f : kFlags)
            if (doc.contains(f.key))
                s.*f.field = doc[f.key].get<bool>();
        s.clampToRanges();
        return s;
    }
    std::string error;
    std::string aside = moveFileAside(path, error);
    if (aside.empty())
        Log::warning("Settings file " + path + " " + problem + "; could not move it aside (" +
                     error + "); using defaults");
    else
        Log::warning("Settings file " + path + " " + problem + "; kept as " + aside +
                     "; using defaults");
    return GameSettings{};
}

bool saveGameSettings(const std::string& path, const GameSettings& settings) {
    nlohmann::json doc = nlohmann::json::object();
    for (const RealKey& r : kReals) doc[r.key] = settings.*r.field;
    for (const FlagKey& f : kFlags) doc[f.key] = settings.*f.field;
    std::string data = doc.dump(2) + "\n";

    fs::path target(path);
    std::error_code ec;
    // A bare file name has no parent folder to make. An error in making the folder is not reported
    // here; the write below decides the result.
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), ec);
    std::string error;
    if (!writeFileAtomically(path, data, error)) {
        Log::warning("Settings file " + path + " cannot be written: " + error);
        return false;
    }
    return true;
}

}  // namespace wattle

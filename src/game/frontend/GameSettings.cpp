#include "game/frontend/GameSettings.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/frontend/SettingRows.h"
#include "platform/files/Files.h"

namespace wattle {

namespace fs = std::filesystem;

namespace {

// What is wrong with the document, or empty when it can be read.
std::string problemOf(const nlohmann::json& doc) {
    if (doc.is_discarded() || !doc.is_object())
        return "is not a JSON object";
    for (const SettingRow& r : kSettingRows) {
        if (!doc.contains(r.key))
            continue;
        const nlohmann::json& v = doc[r.key];
        if (r.isNumber() && (!v.is_number() || !std::isfinite(v.get<double>())))
            return std::string("holds no number under \"") + r.key + "\"";
        if (!r.isNumber() && !v.is_boolean())
            return std::string("holds no true or false under \"") + r.key + "\"";
    }
    return {};
}
}  // namespace

GameSettings::GameSettings() {
    for (const SettingRow& r : kSettingRows) {
        if (r.isNumber())
            this->*r.number = r.byDefault;
        else
            this->*r.flag = r.byDefault != 0;
    }
}

namespace {
struct PlaceMembers {
    const char* key;
    float GameSettings::*x;
    float GameSettings::*y;
    float GameSettings::*size;
};
constexpr PlaceMembers kPlaces[] = {
    {"Fire", &GameSettings::touchFireX, &GameSettings::touchFireY, &GameSettings::touchFireSize},
    {"Reload", &GameSettings::touchReloadX, &GameSettings::touchReloadY,
     &GameSettings::touchReloadSize},
    {"Grenade", &GameSettings::touchGrenadeX, &GameSettings::touchGrenadeY,
     &GameSettings::touchGrenadeSize},
    {"Swap", &GameSettings::touchSwapX, &GameSettings::touchSwapY, &GameSettings::touchSwapSize},
    {"Pause", &GameSettings::touchPauseX, &GameSettings::touchPauseY,
     &GameSettings::touchPauseSize},
    {"Stick", &GameSettings::touchStickX, &GameSettings::touchStickY,
     &GameSettings::touchStickSize},
};
}  // namespace

std::optional<TouchPlace> GameSettings::touchPlace(std::string_view key) const {
    for (const PlaceMembers& p : kPlaces)
        if (key == p.key)
            return TouchPlace{this->*p.x, this->*p.y, this->*p.size};
    return std::nullopt;
}

bool GameSettings::setTouchPlace(std::string_view key, const TouchPlace& place) {
    for (const PlaceMembers& p : kPlaces)
        if (key == p.key) {
            this->*p.x = place.x;
            this->*p.y = place.y;
            this->*p.size = place.size;
            return true;
        }
    return false;
}

GameSettings& GameSettings::current() {
    // Made with the defaults on first use; filling it from the file is left to the caller.
    static GameSettings settings;
    return settings;
}

void GameSettings::clampToRanges() {
    for (const SettingRow& r : kSettingRows)
        if (r.isNumber())
            this->*r.number = std::clamp(this->*r.number, r.lo, r.hi);
}

std::string settingsPathBeside(const std::string& prefsPath) {
    return fileBesidePrefs(prefsPath, "settings");
}

std::string& gameSettingsPath() {
    static std::string path;
    return path;
}

GameSettings loadGameSettings(const std::string& path, bool* refused) {
    GameSettings s;
    if (refused)
        *refused = false;
    FileRead read = readRegularFile(path, kMaxSettingsFileBytes);
    if (read.status == FileRead::Status::Missing)
        return s;
    if (read.refused()) {
        Log::line("Settings file " + path + " " + read.why +
                  "; using defaults, and they are not saved");
        if (refused)
            *refused = true;
        return s;
    }
    std::string problem = read.why;
    nlohmann::json doc;
    if (read.ok()) {
        doc = nlohmann::json::parse(read.text, nullptr, false);
        problem = problemOf(doc);
    }
    if (problem.empty()) {
        for (const SettingRow& r : kSettingRows) {
            if (!doc.contains(r.key))
                continue;
            if (r.isNumber())
                s.*r.number = doc[r.key].get<float>();
            else
                s.*r.flag = doc[r.key].get<bool>();
        }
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
    for (const SettingRow& r : kSettingRows) {
        if (r.isNumber())
            doc[r.key] = settings.*r.number;
        else
            doc[r.key] = settings.*r.flag;
    }
    std::string data = doc.dump(2) + "\n";

    fs::path target(path);
    std::error_code ec;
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

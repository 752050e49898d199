#pragma once
// The difficulty curve (assets/curve.json, the README's table): each fixed layout's turkeys by
// kind, medkits and ammunition kits, as its markers count them.
#include <filesystem>
#include <string>
#include <vector>

namespace wattle {

struct ContentSet;
class ContentReport;

struct CurveRow {
    int layout = 0;
    std::string place;
    int turkeys = 0, small = 0, spitting = 0, medkits = 0, ammo = 0;
    std::string weapon;  // the weapon that unlocks there (or the newest one unlocked)
};

// Reads the curve table; false with `error` set when it is missing or malformed.
bool readCurve(const std::filesystem::path& file, std::vector<CurveRow>& rows, std::string& error);
void checkCurve(const ContentSet& set, ContentReport& report);

}  // namespace wattle

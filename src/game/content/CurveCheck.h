#pragma once
// The difficulty curve (assets/curve.json, the README's table): each fixed layout's turkeys by
// kind, medkits and ammunition kits, as its markers count them.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace wattle {

struct ContentSet;
class ContentReport;

struct CurveRow {
    int layout = 0;
    std::string place;
    std::map<std::string, int> markers;  // by the marker kinds' curve columns
    std::string weapon;  // the weapon that unlocks there (or the newest one unlocked)
};

// Reads the curve table; false with `error` set when it is missing or malformed.
bool readCurve(const std::filesystem::path& file, std::vector<CurveRow>& rows, std::string& error);
void checkCurve(const ContentSet& set, ContentReport& report);

}  // namespace wattle

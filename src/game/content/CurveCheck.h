#pragma once
// The difficulty curve (assets/curve.json, the README's table): each fixed layout's turkeys by
// kind, medkits and ammunition kits, as its markers count them.
#include <filesystem>
#include <map>
#include <string>
#include <vector>
#include "engine/core/Result.h"

namespace wattle {

struct ContentSet;
class ContentReport;

struct CurveRow {
    int layout = 0;
    std::string place;
    std::map<std::string, int> markers;  // by the marker kinds' curve columns
    std::string weapon;  // the weapon that unlocks there (or the newest one unlocked)
};

// Reads the curve table's rows; fails when it is missing or malformed.
Result<std::vector<CurveRow>> readCurve(const std::filesystem::path& file);
void checkCurve(const ContentSet& set, ContentReport& report);

}  // namespace wattle

#include "game/content/CurveCheck.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/ContentError.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TextFile.h"
#include "game/content/ContentCheck.h"
#include "game/content/LevelSceneCheck.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelLayouts.h"
#include "game/flow/SelectWeapon.h"
#include "game/state/MarkerKinds.h"
#include "game/weapons/Weapons.h"

namespace wattle {

namespace {
// Relative to the assets folder, and also the file name shown in the findings.
constexpr const char* kCurveFile = "curve.json";

// The names the table uses for the level scenes.
std::string placeOf(const std::string& scene) {
    if (scene == "Level1")
        return "Farmyard";
    if (scene == "Level2")
        return "Barn";
    if (scene == "Level3")
        return "Wooded valley";
    if (scene == "Level4")
        return "Village square";
    return scene;
}

// The weapon a level is balanced for: the newest one unlocked by then, else the pistol alone.
std::string weaponFor(int level) {
    int weapon = GameController::WPN_None, since = 0;
    for (const SelectWeapon::Unlock& u : SelectWeapon::unlockTable())
        if (u.level <= level && u.level >= since) {
            weapon = u.weapon;
            since = u.level;
        }
    const char* name = weaponName(weapon);
    return name ? name : "?";
}

int count(const SceneObject& layout, const char* tag) {
    std::vector<const SceneObject*> found;
    collectTagged(layout, tag, found);
    return static_cast<int>(found.size());
}
}  // namespace

Result<std::vector<CurveRow>> readCurve(const std::filesystem::path& file) {
    std::vector<CurveRow> rows;
    FileRead read = readRegularFile(file.string(), kMaxContentFileBytes);
    if (read.status == FileRead::Status::Missing)
        return fail("missing: the difficulty curve of the fixed layouts");
    if (!read.ok())
        return fail(read.why);
    try {
        nlohmann::json doc = parseContentJson(file.string(), read.text);
        if (!doc.is_object() || !doc.contains("layouts") || !doc["layouts"].is_array())
            return fail("needs {\"layouts\": [...]}");
        int row = 0;
        for (const auto& j : doc["layouts"]) {
            ++row;
            // A count beyond an int is an error of its own row and field, never a wrapped value.
            auto whole = [&](const char* field) {
                const nlohmann::json& v = j.at(field);
                if (!v.is_number())
                    return v.get<int>();  // the library's own "type must be number" line
                bool fits = v.is_number_unsigned()
                                ? v.get<std::uint64_t>() <= std::numeric_limits<int>::max()
                            : v.is_number_integer()
                                ? v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                      v.get<std::int64_t>() <= std::numeric_limits<int>::max()
                                : false;
                if (!fits)
                    throw ContentError(file.string(), "", field,
                                       "row " + std::to_string(row) + ": \"" + field + "\" holds " +
                                           briefText(v.dump()) +
                                           ", not a whole number within range");
                return v.get<int>();
            };
            CurveRow r;
            r.layout = whole("layout");
            r.place = j.at("place").get<std::string>();
            for (const MarkerKind& k : kMarkerKinds)
                if (*k.curveColumn)
                    r.markers[k.curveColumn] = whole(k.curveColumn);
            r.weapon = j.at("weapon").get<std::string>();
            rows.push_back(r);
        }
    } catch (const ContentError& e) {
        return fail(e.reason());
    } catch (const nlohmann::json::exception& e) {
        return fail(std::string("a row is malformed: ") + e.what());
    }
    return rows;
}

void checkCurve(const ContentSet& set, ContentReport& report) {
    Result<std::vector<CurveRow>> read = readCurve(set.assets / kCurveFile);
    if (!read) {
        report.add(kCurveFile, "", read.error());
        return;
    }
    const std::vector<CurveRow>& rows = *read;
    for (int n = 1; n <= kFixedLayouts; ++n) {
        const CurveRow* row = nullptr;
        for (const CurveRow& r : rows)
            if (r.layout == n)
                row = &r;
        if (!row) {
            report.add(kCurveFile, "", "no row for layout " + std::to_string(n));
            continue;
        }
        std::string at = "layout " + std::to_string(n) + ": ";
        std::string scene = SelectWeapon::sceneForLayout(n);
        if (row->place != placeOf(scene))
            report.add(
                kCurveFile, "",
                at + "it is played in the " + placeOf(scene) + ", not \"" + row->place + "\"");
        if (row->weapon != weaponFor(n))
            report.add(kCurveFile, "",
                       at + "the weapon that unlocks there is " + weaponFor(n) + ", not \"" +
                           row->weapon + "\"");
        const LoadedFile* f = set.scene(scene);
        GameController* gc = f ? findController(f->roots) : nullptr;
        const SceneObject* layout = gc && static_cast<std::size_t>(n) <= gc->Levels.size()
                                        ? gc->Levels[n - 1].get()
                                        : nullptr;
        if (!layout)
            continue;  // said by the level scene check
        for (const MarkerKind& k : kMarkerKinds) {
            if (!*k.curveColumn)
                continue;
            int have = count(*layout, k.tag), want = row->markers.at(k.curveColumn);
            if (have != want)
                report.add(f->file, layout->name(),
                           std::to_string(have) + " \"" + k.tag + "\" markers, the curve (" +
                               kCurveFile + ") has " + std::to_string(want));
        }
    }
}

}  // namespace wattle

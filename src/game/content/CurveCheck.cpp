#include "game/content/CurveCheck.h"

#include <nlohmann/json.hpp>

#include "engine/core/ContentError.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TextFile.h"
#include "game/content/ContentCheck.h"
#include "game/content/LevelSceneCheck.h"
#include "game/flow/GameController.h"
#include "game/flow/SelectWeapon.h"

namespace wattle {

namespace {
constexpr const char* kCurveFile = "curve.json";

int count(const SceneObject& layout, const char* tag) {
    std::vector<const SceneObject*> found;
    collectTagged(layout, tag, found);
    return static_cast<int>(found.size());
}
}  // namespace

bool readCurve(const std::filesystem::path& file, std::vector<CurveRow>& rows, std::string& error) {
    std::optional<std::string> text = readWholeFile(file.string());
    if (!text) {
        error = "missing: the difficulty curve of the fixed layouts";
        return false;
    }
    try {
        nlohmann::json doc = parseContentJson(file.string(), *text);
        if (!doc.is_object() || !doc.contains("layouts") || !doc["layouts"].is_array()) {
            error = "needs {\"layouts\": [...]}";
            return false;
        }
        for (const auto& j : doc["layouts"]) {
            CurveRow r;
            r.layout = j.at("layout").get<int>();
            r.place = j.at("place").get<std::string>();
            r.turkeys = j.at("Turkey").get<int>();
            r.small = j.at("SmallTurkey").get<int>();
            r.spitting = j.at("SpitTurkey").get<int>();
            r.medkits = j.at("MedKit").get<int>();
            r.ammo = j.at("Ammo").get<int>();
            r.weapon = j.at("weapon").get<std::string>();
            rows.push_back(r);
        }
    } catch (const ContentError& e) {
        error = e.reason();
        return false;
    } catch (const nlohmann::json::exception& e) {
        error = std::string("a row is malformed: ") + e.what();
        return false;
    }
    return true;
}

void checkCurve(const ContentSet& set, ContentReport& report) {
    std::vector<CurveRow> rows;
    std::string error;
    if (!readCurve(set.assets / kCurveFile, rows, error)) {
        report.add(kCurveFile, "", error);
        return;
    }
    for (int n = 1; n <= kFixedLayouts; ++n) {
        const CurveRow* row = nullptr;
        for (const CurveRow& r : rows)
            if (r.layout == n)
                row = &r;
        if (!row) {
            report.add(kCurveFile, "", "no row for layout " + std::to_string(n));
            continue;
        }
        const LoadedFile* f = set.scene(SelectWeapon::sceneForLayout(n));
        GameController* gc = f ? findController(f->roots) : nullptr;
        const SceneObject* layout = gc && static_cast<std::size_t>(n) <= gc->Levels.size()
                                        ? gc->Levels[n - 1].get()
                                        : nullptr;
        if (!layout)
            continue;  // said by the level scene check
        struct Kind {
            const char* tag;
            int want;
        } kinds[] = {{"Turkey", row->turkeys},
                     {"SmallTurkey", row->small},
                     {"SpitTurkey", row->spitting},
                     {"MedKit", row->medkits},
                     {"Ammo", row->ammo}};
        for (const Kind& k : kinds) {
            int have = count(*layout, k.tag);
            if (have != k.want)
                report.add(f->file, layout->name(),
                           std::to_string(have) + " \"" + k.tag + "\" markers, the curve (" +
                               kCurveFile + ") has " + std::to_string(k.want));
        }
    }
}

}  // namespace wattle

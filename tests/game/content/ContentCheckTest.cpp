// The content checker on the game's own assets (clean) and on copies of them with one fault
// each: a fixture under tests/fixtures/content/ adds small files or patches a game file (JSON
// patch), and the report must name the file, the object and the fault.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "game/content/ContentCheck.h"
#include "game/content/CurveCheck.h"
#include "support/TempDir.h"

namespace wattle::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json readJson(const fs::path& p) {
    std::ifstream in(p);
    return json::parse(in);
}

// A patch path may name an element of a list as "@NAME": the one whose "name" (an object) or
// "type" (a component) is NAME, so a fixture keeps fitting as objects are added to the files.
json resolveNames(const json& doc, json patch) {
    for (json& op : patch) {
        std::string path = op.value("path", "");
        std::string resolved;
        const json* at = &doc;
        std::size_t from = 1;
        while (from <= path.size() && !path.empty()) {
            std::size_t slash = path.find('/', from);
            std::string part = path.substr(from, slash == std::string::npos ? slash : slash - from);
            if (part.size() > 1 && part[0] == '@' && at && at->is_array()) {
                std::string name = part.substr(1);
                for (std::size_t i = 0; i < at->size(); ++i) {
                    const json& e = (*at)[i];
                    if (e.is_object() &&
                        (e.value("name", "") == name || e.value("type", "") == name))
                        part = std::to_string(i);
                }
            }
            resolved += "/" + part;
            if (at && at->is_array() && !part.empty() && std::isdigit(part[0]) &&
                std::stoul(part) < at->size())
                at = &(*at)[std::stoul(part)];
            else if (at && at->is_object() && at->contains(part))
                at = &(*at)[part];
            else
                at = nullptr;
            if (slash == std::string::npos)
                break;
            from = slash + 1;
        }
        op["path"] = resolved;
    }
    return patch;
}

// A copy of the game's assets with the fixture applied, made in `dir`.
void brokenAssets(const std::string& fixture, const fs::path& dir) {
    fs::copy(WATTLE_ASSETS_DIR, dir, fs::copy_options::recursive);
    json f = readJson(fs::path(WATTLE_FIXTURES_DIR) / "content" / (fixture + ".json"));
    const json files = f.value("files", json::object());
    const json patches = f.value("patches", json::object());
    for (auto& [file, content] : files.items()) std::ofstream(dir / file) << content.dump(2);
    // A patch starts with "test" steps naming what it changes, so a fixture that no longer fits
    // the game's files fails here, plainly, rather than breaking something else.
    for (auto& [file, patch] : patches.items()) {
        json doc;
        try {
            json original = readJson(dir / file);
            doc = original.patch(resolveNames(original, patch));
        } catch (const json::exception& e) {
            ADD_FAILURE() << fixture << ": the patch of " << file
                          << " no longer fits: " << e.what();
        }
        std::ofstream(dir / file) << doc.dump(2);
    }
}

std::string run(const fs::path& assets, int& status) {
    std::ostringstream out;
    status = checkContent(assets, out);
    return out.str();
}

TEST(ContentCheck, TheGameOwnAssetsAreClean) {
    Log::setStderr(false);
    int status = -1;
    std::string out = run(WATTLE_ASSETS_DIR, status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("check-content: 0 faults"), std::string::npos) << out;
}

TEST(ContentCheck, AFolderWithoutContentCannotBeChecked) {
    Log::setStderr(false);
    int status = -1;
    TempDir temp("wattle-no-assets");
    std::string out = run(temp / "none", status);
    EXPECT_EQ(status, 2);
    EXPECT_NE(out.find("not an assets folder"), std::string::npos) << out;
}

// A count beyond an int is an error naming the file, the row and the field, never a wrapped
// number; so is a count that is no whole number.
TEST(ContentCheck, CurveCountsOutOfRangeNameTheirRowAndField) {
    TempDir temp("wattle-content-curve-range");
    const fs::path dir = temp.path();
    const json original = readJson(fs::path(WATTLE_ASSETS_DIR) / "curve.json");
    const struct {
        const char* field;
        json value;
        const char* shown;
    } cases[] = {
        {"Turkey", 1e308, "1e+308"},
        {"SmallTurkey", 3000000000u, "3000000000"},
        {"Ammo", -3000000000ll, "-3000000000"},
        {"MedKit", 2.5, "2.5"},
        {"layout", 4294967297ull, "4294967297"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        json doc = original;
        doc["layouts"][2][c.field] = c.value;
        std::ofstream(dir / "curve.json") << doc.dump();
        Result<std::vector<CurveRow>> read = readCurve(dir / "curve.json");
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error(), "row 3: \"" + std::string(c.field) + "\" holds " + c.shown +
                                    ", not a whole number within range");
    }
    std::ofstream(dir / "curve.json") << original.dump();
    Result<std::vector<CurveRow>> read = readCurve(dir / "curve.json");
    EXPECT_TRUE(read) << read.error();
}

struct FaultCase {
    const char* fixture;
    const char* line;  // what the report must say, file and object included
};

const FaultCase kFaults[] = {
    {"unknown_component", "templates/Crate.json: Crate: type: unknown component type \"Crat\""},
    {"unknown_field", "templates/Crate.json: Crate: colour: unknown field of Primitive"},
    {"broken_template", "templates/Crate.json: Crate/Lid: template: unknown template \"CrateLid\""},
    {"broken_sound", "templates/Crate.json: Crate: AudioPlayer.clip: unknown clip \"CrateCreak\""},
    {"broken_clip", "templates/Crate.json: Crate: Animation.clips[0]: unknown clip \"CrateOpen\""},
    {"broken_mesh", "templates/Crate.json: Crate: Primitive.shape: unknown mesh \"dodecahedron\""},
    {"detail_level",
     "templates/Crate.json: Crate/Lid: Primitive.levels[1]: level 3 does not exist (the "
     "DetailGroup on \"Crate\" has levels 0 to 1)"},
    {"detail_level_without_group",
     "templates/Crate.json: Crate: Primitive.levels: no DetailGroup at or above this object"},
    {"broken_scene_name",
     "templates/Crate.json: Crate: OBBDownload.nextScene: unknown scene \"Cellar\""},
    {"out_of_range", "templates/Crate.json: Crate: RigidBody.mass: 0 is outside its range"},
    {"missing_fader", "scenes/Level2.json: lacks the fader"},
    {"missing_pause_panel",
     "scenes/Level2.json: GameController: GameController.PauseMenu: no pause"},
    {"panel_reference",
     "scenes/Level2.json: LevelComplete: UI_LevelComplete.gamecontroller: not this level's"},
    {"missing_layout", "scenes/Level2.json: GameController: GameController.Levels[7]: no layout 8"},
    {"marker_off_mesh",
     "scenes/Level2.json: Layout3/MedKit 9: layout 3: marker off the navigation mesh"},
    {"marker_unreachable",
     "scenes/Level2.json: Layout3/MedKit 9: layout 3: unreachable from the player start"},
    {"turkey_at_start", "scenes/Level2.json: Layout3/Turkey 9: layout 3: only 4.2 units from"},
    {"template_missing_component",
     "templates/Turkey.json: Turkey: has no NavMeshAgent (copied as GameController.TurkeyPrefab)"},
    {"spit_into_ground",
     "templates/SpitTurkey.json: SpitTurkey/Spit: the spit point points into the ground"},
    {"muzzle_into_ground",
     "templates/Pistol.json: Pistol/Model/Held/Muzzle: the muzzle points into the ground"},
    {"over_budget", "scenes/Level2.json: Layout3: layout 3: "},
    {"off_the_curve",
     "scenes/Level2.json: Layout8: 4 \"SpitTurkey\" markers, the curve (curve.json) has 3"},
    {"curve_weapon", "curve.json: layout 3: the weapon that unlocks there is MP5, not \"Scar\""},
    {"carousel_order",
     "scenes/WeaponSelect.json: Weapon Select: SelectWeapon.Guns[4]: \"SVD\", but the carousel's "
     "weapon 5 in unlock order (MAC10) has the model \"MAC10\""},
    {"guns_beyond_the_table",
     "scenes/Level2.json: GameController: GameController.Guns: 8 entries, but the weapons table "
     "has 7"},
    {"over_the_caps",
     "templates/Crate.json: Crate: ParticleEmitter.maxParticles: is 2000000000; from 0 to 10000"},
};

// One case per fixture, so the cases run side by side.
class ContentFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ContentFault, IsReportedWithItsFileAndObject) {
    Log::setStderr(false);
    const FaultCase& c = GetParam();
    TempDir assets("wattle-content-" + std::string(c.fixture));
    brokenAssets(c.fixture, assets.path());
    int status = -1;
    std::string out = run(assets.path(), status);
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find(c.line), std::string::npos) << "expected: " << c.line << "\n" << out;
}

INSTANTIATE_TEST_SUITE_P(EachFixture, ContentFault, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                             return std::string(info.param.fixture);
                         });

}  // namespace
}  // namespace wattle::test

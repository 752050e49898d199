#include "game/content/LevelSceneCheck.h"

#include <functional>
#include <string_view>

#include "engine/audio/AudioPlayer.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/content/ContentCheck.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelLayouts.h"
#include "game/flow/SelectWeapon.h"
#include "game/flow/UI_LevelComplete.h"
#include "game/state/MarkerKinds.h"

namespace wattle {

// Searches depth first, root by root, and returns the first controller met, or null. The lambda is
// held in a std::function so that it can call itself. The pointer belongs to the scene object, not
// to the caller.
GameController* findController(const std::vector<SceneObject*>& roots) {
    std::function<GameController*(SceneObject&)> in = [&](SceneObject& o) -> GameController* {
        if (auto* gc = o.get<GameController>())
            return gc;
        for (SceneObject* c : o.children())
            if (GameController* gc = in(*c))
                return gc;
        return nullptr;
    };
    for (SceneObject* r : roots)
        if (GameController* gc = in(*r))
            return gc;
    return nullptr;
}

// Appends without clearing `out`, so several tags can be gathered in one list. The root itself
// counts, and a parent comes before its children, which makes the first entry the first in tree
// order.
void collectTagged(const SceneObject& root, const std::string& tag,
                   std::vector<const SceneObject*>& out) {
    if (root.tag() == tag)
        out.push_back(&root);
    for (const SceneObject* c : root.children()) collectTagged(*c, tag, out);
}

namespace {

// Tests the object itself before its children and stops at the first match.
bool anyInTree(const SceneObject& o, const std::function<bool(const SceneObject&)>& test) {
    if (test(o))
        return true;
    for (const SceneObject* c : o.children())
        if (anyInTree(*c, test))
            return true;
    return false;
}

bool anyInScene(const LoadedFile& f, const std::function<bool(const SceneObject&)>& test) {
    for (const SceneObject* r : f.roots)
        if (anyInTree(*r, test))
            return true;
    return false;
}

// Compares the registered type name, so the table below can name components without including
// their headers.
bool carries(const SceneObject& o, std::string_view type) {
    for (const auto& c : o.components())
        if (c->type().name == type)
            return true;
    return false;
}

// What the level needs somewhere in the scene: a tag, or a component the game looks for.
struct Required {
    std::string_view tag;        // empty: any object
    std::string_view component;  // empty: the tag alone
    std::string_view what;
};
// Where a row gives both a tag and a component, one object must have both: a "Player" tag on one
// object and a FirstPersonController on another do not satisfy the row.
const Required kRequired[] = {
    {"Fader", "SceneFadeInOut", "the fader (tag \"Fader\" with SceneFadeInOut)"},
    {"Player", "FirstPersonController",
     "the player rig (tag \"Player\" with FirstPersonController)"},
    {"Ground", "", "the ground (tag \"Ground\")"},
    {"", "UI_Score", "the HUD's score (UI_Score)"},
    {"", "UI_Turkeys", "the HUD's turkey count (UI_Turkeys)"},
    {"", "UI_Lives", "the HUD's lives (UI_Lives)"},
    {"", "UI_Ammo", "the HUD's ammunition (UI_Ammo)"},
    {"", "HealthDisplay", "the HUD's health bar (HealthDisplay)"},
    {"", "ShowHideMobileControlls", "the touch group (ShowHideMobileControlls)"},
    {"", "UI_GameButtons", "the touch buttons (UI_GameButtons)"},
    {"", "Camera", "the player's camera"},
};

void checkController(const LoadedFile& f, GameController& gc, ContentReport& report) {
    std::string at = objectPath(gc.object());
    auto need = [&](bool ok, const std::string& what) {
        if (!ok)
            report.add(f.file, at, "GameController." + what);
    };
    need(gc.PauseMenu && carries(*gc.PauseMenu, "UI_PauseMenu"),
         "PauseMenu: no pause panel (an object with UI_PauseMenu)");
    UI_LevelComplete* panel = gc.LevelComplete.get();
    need(panel != nullptr, "LevelComplete: no level-complete panel");
    if (panel) {
        std::string p = objectPath(panel->object());
        if (panel->gamecontroller.get() != &gc)
            report.add(f.file, p, "UI_LevelComplete.gamecontroller: not this level's controller");
        if (!panel->LoadingScreen)
            report.add(f.file, p, "UI_LevelComplete.LoadingScreen: not set");
    }
    need(gc.object().get<AudioPlayer>() != nullptr,
         "an audio player on the controller's object is missing (the death groan)");
    need(static_cast<bool>(gc.GunSlot), "GunSlot: not set");
    need(static_cast<bool>(gc.KnifeSlot), "KnifeSlot: not set");
    need(static_cast<bool>(gc.PlayerAnimate), "PlayerAnimate: not set");
    need(static_cast<bool>(gc.DefaultGun), "DefaultGun: not set");
    for (std::size_t i = 0; i < kMarkerKindCount; ++i)
        need(static_cast<bool>(gc.MarkerTemplates[i]),
             std::string(kMarkerKinds[i].templateField) + ": not set");
}

// Looks only at the layouts the scene table plays in this file, since a scene need not hold the
// others.
void checkLayouts(const LoadedFile& f, GameController& gc, ContentReport& report) {
    std::string at = objectPath(gc.object());
    for (int n = 1; n <= kFixedLayouts; ++n) {
        if (SelectWeapon::sceneForLayout(n) != f.name)
            continue;
        // A list that is too short and an empty entry both end as null here, and so share one
        // report.
        const SceneObject* layout =
            static_cast<std::size_t>(n) <= gc.Levels.size() ? gc.Levels[n - 1].get() : nullptr;
        if (!layout) {
            report.add(f.file, at,
                       "GameController.Levels[" + std::to_string(n - 1) + "]: no layout " +
                           std::to_string(n) + ", which the scene table plays in " + f.name);
            continue;
        }
        std::vector<const SceneObject*> starts;
        collectTagged(*layout, "PlayerStart", starts);
        // Reported here because the play check skips its tests from the start when a layout has
        // none.
        if (starts.empty())
            report.add(f.file, layout->name(), "no player start (tag \"PlayerStart\")");
    }
}

}  // namespace

void checkLevelScenes(const ContentSet& set, ContentReport& report) {
    // Starts from the table rather than from the files, as a scene that failed to load has no
    // entry in the set to be found by. Layouts that share a missing scene are each reported.
    for (int n = 1; n <= kFixedLayouts; ++n) {
        std::string scene = SelectWeapon::sceneForLayout(n);
        if (!set.scene(scene))
            report.add(
                "scenes/" + scene + ".json", "",
                "missing or broken: the scene table plays layout " + std::to_string(n) + " there");
    }
    for (const LoadedFile& f : set.files) {
        if (!f.scene)
            continue;
        GameController* gc = findController(f.roots);
        // A scene without a controller is not a level, and none of these needs apply to it.
        if (!gc)
            continue;
        for (const Required& r : kRequired)
            if (!anyInScene(f, [&](const SceneObject& o) {
                    return (r.tag.empty() || o.tag() == r.tag) &&
                           (r.component.empty() || carries(o, r.component));
                }))
                report.add(f.file, "", "lacks " + std::string(r.what));
        checkController(f, *gc, report);
        checkLayouts(f, *gc, report);
    }
}

}  // namespace wattle

#include "game/content/LayoutPlayCheck.h"

#include <cmath>
#include <cstdio>

#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavigationService.h"
#include "game/content/ContentCheck.h"
#include "game/content/LevelSceneCheck.h"
#include "game/content/RenderBudget.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelLayouts.h"
#include "game/flow/SelectWeapon.h"
#include "game/state/GlobalVars.h"
#include "game/state/MarkerKinds.h"

namespace wattle {

namespace {

constexpr float kOnMesh = 0.5f;   // units, flat: a marker's ground this near the mesh counts
constexpr float kCalmStart = 15;  // units: no turkey marker nearer the player start
constexpr float kPathEnd = 1.0f;  // units, flat: a route that ends this near reaches it

// Leaves height out, so a marker placed somewhat above or below the ground is judged by where it
// stands on the map.
float flat(Vec3 a, Vec3 b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

std::string oneDecimal(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

struct Marker {
    std::string path;  // inside the layout
    const MarkerKind* kind;
    Vec3 position;
};

void checkLayout(const ContentSet& set, int n, ContentReport& report) {
    std::string sceneName = SelectWeapon::sceneForLayout(n);
    const LoadedFile* loaded = set.scene(sceneName);
    if (!loaded)
        return;  // said already
    GameController* storedGc = findController(loaded->roots);
    if (!storedGc || static_cast<std::size_t>(n) > storedGc->Levels.size() ||
        !storedGc->Levels[n - 1])
        return;  // said already
    std::string file = loaded->file;

    auto world = contentWorld(set.assets);
    GlobalVars::Level = n;
    GlobalVars::LoadedLevel = n;
    GlobalVars::SecondWeapon = GameController::WPN_None;
    try {
        world->scenes().loadNow(sceneName);
    } catch (const ContentError&) {
        return;  // the file check said why
    }
    GameController* gc = GameController::of(*world);
    if (!gc || static_cast<std::size_t>(n) > gc->Levels.size() || !gc->Levels[n - 1])
        return;
    // Read before the level starts: a level that cannot start leaves its scene, layout and all.
    const SceneObject& layout = *gc->Levels[n - 1].get();
    const std::string layoutName = layout.name();
    std::vector<Marker> markers;
    Vec3 start;
    bool hasStart = false;
    for (const MarkerKind& kind : kMarkerKinds) {
        std::vector<const SceneObject*> found;
        collectTagged(layout, kind.tag, found);
        for (const SceneObject* o : found)
            markers.push_back({objectPath(*o), &kind, o->position()});
    }
    {
        std::vector<const SceneObject*> starts;
        collectTagged(layout, "PlayerStart", starts);
        if (!starts.empty()) {
            start = starts.front()->position();
            hasStart = true;
        }
    }

    world->step(1.0f / 60);  // the level start: the layout copied, markers replaced
    if (world->scenes().activeScene() != sceneName || world->scenes().switchPending()) {
        report.add(
            file, layoutName,
            "layout " + std::to_string(n) + ": the level does not start (" +
                (Log::lines().empty() ? std::string("no reason logged") : Log::lines().back()) +
                ")");
        return;
    }
    NavigationService& nav = NavigationService::of(*world);
    if (!nav.ensureMesh()) {
        report.add(file, layoutName, "layout " + std::to_string(n) + ": no navigation mesh");
        return;
    }
    Vec3 startOnMesh;
    bool startOk =
        hasStart && nav.projectToMesh(start, startOnMesh) && flat(startOnMesh, start) < kOnMesh;
    if (hasStart && !startOk)
        report.add(file, layoutName + "/PlayerStart",
                   "layout " + std::to_string(n) + ": the player start is off the navigation mesh");
    for (const Marker& m : markers) {
        std::string where = "layout " + std::to_string(n) + ": ";
        Vec3 onMesh;
        if (!nav.projectToMesh(m.position, onMesh) || flat(onMesh, m.position) >= kOnMesh) {
            report.add(file, m.path, where + "marker off the navigation mesh");
            continue;
        }
        if (startOk) {
            std::vector<Vec3> corners;
            if (!nav.findPath(startOnMesh, onMesh, corners) || corners.empty() ||
                flat(corners.back(), onMesh) > kPathEnd)
                report.add(file, m.path, where + "unreachable from the player start");
        }
        if (m.kind->turkey && hasStart && flat(m.position, start) < kCalmStart)
            report.add(file, m.path,
                       where + "only " + oneDecimal(flat(m.position, start)) +
                           " units from the player start (at least 15, so a level starts calm)");
    }

    // Turkeys count where they stand, at the detail the renderer gives them there.
    FrameCostEstimate cost = estimateCostliestFrame(*world);
    if (cost.triangles > kTriangleBudget || cost.drawCalls > kDrawCallBudget)
        report.add(
            file, layoutName,
            "layout " + std::to_string(n) + ": " + std::to_string(cost.triangles) +
                " triangles and " + std::to_string(cost.drawCalls) +
                " draw calls in its costliest frame from the player start, over the budget of " +
                std::to_string(kTriangleBudget) + " and " + std::to_string(kDrawCallBudget));
}

}  // namespace

void checkLayoutsInPlay(const ContentSet& set, ContentReport& report) {
    for (int n = 1; n <= kFixedLayouts; ++n) checkLayout(set, n, report);
}

}  // namespace wattle

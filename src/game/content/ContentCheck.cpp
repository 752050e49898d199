#include "game/content/ContentCheck.h"

#include <algorithm>

#include "engine/app/StartHooks.h"
#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/core/TextFile.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/content/CurveCheck.h"
#include "game/content/FieldChecks.h"
#include "game/content/LayoutPlayCheck.h"
#include "game/content/LevelSceneCheck.h"
#include "game/content/TemplateNeeds.h"
#include "game/content/WeaponListCheck.h"

namespace wattle {

namespace fs = std::filesystem;

// The pointer leads into files, so it holds just until that vector changes. A template of the same
// name is passed over.
const LoadedFile* ContentSet::scene(const std::string& name) const {
    for (const LoadedFile& f : files)
        if (f.scene && f.name == name)
            return &f;
    return nullptr;
}

// Matches by address, not by name, as a root's name may differ from its file's; the path built
// from the name is the fallback for a root that is not in the set.
std::string ContentSet::fileOf(const SceneObject& root) const {
    for (const LoadedFile& f : files)
        if (!f.scene && !f.roots.empty() && f.roots.front() == &root)
            return f.file;
    return "templates/" + root.name() + ".json";
}

// The assets root is set before the services and start hooks run, so it is in place for them.
std::unique_ptr<World> contentWorld(const fs::path& assets) {
    TypeRegistry::instance().resetStatics();
    auto world = std::make_unique<World>();
    world->scenes().setAssetsRoot(assets);
    installServices(*world, ServiceContext{true});
    runStartHooks(*world);
    return world;
}

namespace {

// With assets "/a/assets", "/a/assets/scenes/Level1.json" becomes "scenes/Level1.json"; a path
// outside the folder would start with ".." and is kept as given.
std::string relative(const fs::path& assets, const std::string& file) {
    std::error_code ec;
    fs::path rel = fs::relative(file, assets, ec);
    if (ec || rel.empty() || rel.native().starts_with(".."))
        return file;
    return rel.generic_string();
}

void addError(ContentReport& report, const fs::path& assets, const std::string& fallbackFile,
              const ContentError& e) {
    std::string file = e.file().empty() ? fallbackFile : relative(assets, e.file());
    std::string problem = e.field().empty() ? e.reason() : e.field() + ": " + e.reason();
    report.add(file, e.objectPath(), problem);
}

// Every *.json of a folder by name, sorted so the report reads the same on every machine.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    // Every NAME.json but a folder: a link that loops or leads nowhere is read, and its read
    // says what is wrong with it.
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (it->path().extension() == ".json" && !it->is_directory(kind))
            names.push_back(it->path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

void loadFiles(ContentSet& set, ContentReport& report) {
    World& world = *set.world;
    for (const std::string& name : namesIn(set.assets / "templates")) {
        LoadedFile f;
        f.file = "templates/" + name + ".json";
        f.name = name;
        try {
            f.roots = {&world.scenes().templateByName(name)};
        } catch (const ContentError& e) {
            addError(report, set.assets, f.file, e);
            continue;
        }
        set.files.push_back(std::move(f));
    }
    for (const std::string& name : namesIn(set.assets / "scenes")) {
        if (name == "order")
            continue;  // the build order, not a scene
        LoadedFile f;
        f.file = "scenes/" + name + ".json";
        f.name = name;
        f.scene = true;
        std::string path = (set.assets / f.file).string();
        FileRead read = readRegularFile(path, kMaxContentFileBytes);
        if (!read.ok()) {
            report.add(f.file, "", read.why);
            continue;
        }
        try {
            f.build = buildSceneFile(world, world.scenes(), path, read.text);
        } catch (const ContentError& e) {
            addError(report, set.assets, f.file, e);
            continue;
        }
        for (ObjectRef& r : f.build->roots)
            if (SceneObject* o = r.get())
                f.roots.push_back(o);
        for (ObjectRef& r : f.build->localTemplates)
            if (SceneObject* o = r.get())
                f.localTemplates.push_back(o);
        set.files.push_back(std::move(f));
    }
    FileRead order =
        readRegularFile((set.assets / "scenes" / "order.json").string(), kMaxContentFileBytes);
    if (!order.ok() && order.status != FileRead::Status::Missing)
        report.add("scenes/order.json", "", order.why);
    for (const std::string& name : world.scenes().order())
        if (!world.scenes().exists(name))
            report.add("scenes/order.json", "", "scene \"" + name + "\" has no file");
}

}  // namespace

Result<int> checkContent(const fs::path& assets, ContentReport& report) {
    std::error_code ec;
    if (!fs::is_directory(assets / "scenes", ec) || !fs::is_directory(assets / "templates", ec))
        return fail(assets.string() + ": not an assets folder (no scenes/ and templates/ in it)");
    if (namesIn(assets / "scenes").empty() && namesIn(assets / "templates").empty())
        return fail(assets.string() + ": no scene or template files to check (scenes/ and " +
                    "templates/ hold no .json)");
    Log::setStderr(false);  // the game's own log lines are not the checker's report
    {
        ContentSet set;
        set.assets = assets;
        auto world = contentWorld(assets);
        set.world = world.get();
        loadFiles(set, report);
        checkFieldValues(set, report);
        checkTemplateNeeds(set, report);
        checkLevelScenes(set, report);
        checkWeaponLists(set, report);
        checkCurve(set, report);
        checkLayoutsInPlay(set, report);
        set.files.clear();  // stored objects go before their world
    }
    Log::clear();
    TypeRegistry::instance().resetStatics();
    return report.clean() ? 0 : 1;
}

int checkContent(const fs::path& assets, std::ostream& out) {
    ContentReport report;
    Result<int> status = checkContent(assets, report);
    if (!status) {
        out << "check-content: " << status.error() << '\n';
        return 2;
    }
    report.print(out);
    out << "check-content: " << report.findings().size() << " faults in " << assets.string()
        << '\n';
    return *status;
}

}  // namespace wattle

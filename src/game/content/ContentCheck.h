#pragma once
// `wattle --check-content [--assets DIR]`: loads every scene and template under the assets and
// reports each fault a player would meet, one line each with file and object names (see the
// README's "Checking content"). Exit status: 0 clean, 1 faults found, 2 when it cannot run.
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "game/content/ContentReport.h"

namespace wattle {

class World;
class SceneObject;
class SceneBuild;

// One file of the assets, built into stored objects (never run).
struct LoadedFile {
    std::string file;  // relative to the assets folder
    std::string name;  // scene or template name
    bool scene = false;
    std::vector<SceneObject*> roots;  // the scene's objects, or the template's root
    std::vector<SceneObject*> localTemplates;
    std::unique_ptr<SceneBuild> build;  // a scene's, kept alive while the checks run
};

struct ContentSet {
    std::filesystem::path assets;
    World* world = nullptr;  // the world the files were built in
    std::vector<LoadedFile> files;
    const LoadedFile* scene(const std::string& name) const;
    // The template file a stored template root came from, for naming it in a line.
    std::string fileOf(const SceneObject& root) const;
};

// A fresh headless world with the program's services, reading the given assets.
std::unique_ptr<World> contentWorld(const std::filesystem::path& assets);

int checkContent(const std::filesystem::path& assets, std::ostream& out);
// The same, with the findings kept for a caller (tests): the status as above (0 or 1), or the
// message when the folder holds no content (status 2).
Result<int> checkContent(const std::filesystem::path& assets, ContentReport& report);

}  // namespace wattle

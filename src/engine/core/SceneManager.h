#pragma once
// Scenes by name: the registry of scene files, loading at the end of the frame, background loads
// with activation held back, and the template cache with its release of unused templates.
#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/core/SceneFile.h"
#include "platform/files/Files.h"

namespace wattle {

class World;
class SceneObject;
class SceneBuild;

// A background scene load. Progress climbs while the file is read and the scene is built, stops
// at exactly 0.9 while activation is held, and reaches 1 once the scene has replaced the old one.
class AsyncSceneLoad {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowActivation = true;
    const std::string& sceneName() const { return name_; }
    const std::string& error() const { return error_; }  // set when the scene failed to build

private:
    friend class SceneManager;
    std::string name_;
    std::filesystem::path file_;
    std::future<FileRead> text_;    // read on a worker thread, or deferred without threads
    std::optional<FileRead> read_;  // read, and waiting for the next frame to be built
    std::unique_ptr<SceneBuild> build_;
    float progress_ = 0;
    bool done_ = false;
    std::string error_;
};

class SceneManager {
public:
    explicit SceneManager(World& world);
    ~SceneManager();

    // Reads the registry: every assets/scenes/NAME.json is a scene; assets/scenes/order.json
    // lists the build order, whose first entry is the program's first scene.
    void setAssetsRoot(std::filesystem::path root);
    const std::filesystem::path& assetsRoot() const { return root_; }
    bool exists(const std::string& name) const;
    const std::vector<std::string>& order() const { return order_; }
    std::string firstScene() const;

    // Loads a scene by name at the end of this frame. An unknown name or a scene that fails to
    // build logs one error line, keeps the current scene, and is reported by lastError().
    void load(const std::string& name);
    std::shared_ptr<AsyncSceneLoad> loadAsync(const std::string& name);
    // Builds and activates a scene at once (program start, tests). Throws ContentError.
    void loadNow(const std::string& name);
    const std::string& activeScene() const { return active_; }
    // The most recent failed load's error line; cleared by clearError().
    const std::string& lastError() const { return lastError_; }
    void clearError() { lastError_.clear(); }
    // A load by name waits for the end of this frame.
    bool switchPending() const { return pending_.has_value(); }

    // Templates by name (assets/templates/NAME.json), loaded once and kept until released.
    // Throws ContentError.
    SceneObject& templateByName(const std::string& name);
    bool templateExists(const std::string& name) const;
    bool templateLoaded(const std::string& name) const { return templates_.count(name) != 0; }
    // For the file loader: a template being built, cached before its references resolve.
    bool templateBuilding(const std::string& name) const { return building_.count(name) != 0; }
    void cacheTemplate(const std::string& name, SceneObject& root);
    // What building the template file cost (nothing for one put in the cache by hand).
    BuildCost templateCost(const std::string& name) const;
    void uncacheTemplate(const std::string& name);
    // Clip names known to the content (assets/sounds/NAME.json), plus any registered by hand.
    bool clipExists(const std::string& name) const;
    // Template and clip names are file names inside their folder, never paths: returns why
    // `name` is not such a name ("a name, not a path"), or nothing when it is one.
    static std::string nameProblem(const std::string& name);
    void registerClip(const std::string& name) { extraClips_.insert(name); }
    // Drops every loaded template that no scene object refers to, directly or through other
    // templates. Returns how many were dropped.
    int releaseUnusedAssets();

    // Called by the world at the end of each frame; true when a scene was built and made the
    // active one.
    bool endOfFrame();
    // Scenes made the active one so far (each switch, loadNow's too).
    std::uint64_t switches() const { return switches_; }

    // A run on the fixed frame delta (scripts, demos) waits at the end of the frame for a
    // background read to finish, so the scene is built on the same frame every run.
    bool waitForBackgroundReads = false;
    // Background reads run on a worker thread; off where there are no threads (a browser page),
    // where a read takes the end of one frame and the build the end of the next.
    bool threadedReads = true;

private:
    void activate(SceneBuild& build, const std::string& name);
    void fail(const std::string& message);
    std::filesystem::path sceneFile(const std::string& name) const;

    World& world_;
    std::filesystem::path root_;
    std::vector<std::string> order_;
    std::uint64_t switches_ = 0;
    std::string active_;
    std::optional<std::string> pending_;
    std::vector<std::shared_ptr<AsyncSceneLoad>> async_;
    struct CachedTemplate {
        ObjectRef root;
        std::vector<ObjectRef> localTemplates;
        BuildCost cost;
    };
    std::map<std::string, CachedTemplate> templates_;
    std::set<std::string> building_;
    std::unique_ptr<SceneBuild> activeBuild_;  // keeps the active scene's own templates
    std::set<std::string> extraClips_;
    std::string lastError_;
};

}  // namespace wattle

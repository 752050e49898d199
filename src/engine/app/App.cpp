#include "engine/app/App.h"

#include <filesystem>

#include "engine/app/WindowedBackend.h"
#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/PrefStore.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

App::App(AppOptions options) : options_(std::move(options)) {}
App::~App() {
    world_.reset();
    backend_.reset();
}

bool App::start() {
    // The log file lives beside the preferences, in the user's data folder.
    std::string prefs = options_.prefs.empty() ? PrefStore::defaultPath() : options_.prefs;
    std::filesystem::path logPath = std::filesystem::path(prefs).parent_path() / "wattle.log";
    if (!options_.prefs.empty())
        logPath = std::filesystem::path(prefs + ".log");
    std::error_code ec;
    if (logPath.has_parent_path())
        std::filesystem::create_directories(logPath.parent_path(), ec);
    Log::setFile(logPath.string());
    PrefStore::instance().open(prefs);

    if (options_.headless) {
        backend_ = std::make_unique<HeadlessBackend>(options_.frameDelta);
    } else {
        auto windowed =
            std::make_unique<WindowedBackend>(options_.fixedDelta ? options_.frameDelta : 0);
        std::string error;
        if (!windowed->open(error)) {
            Log::line("Cannot open a window (" + error +
                      "); run without one: wattle --headless --frames N");
            exitStatus_ = kExitBadInput;
            return false;
        }
        backend_ = std::move(windowed);
    }

    TypeRegistry::instance().resetStatics();
    world_ = std::make_unique<World>();
    world_->random().setSeed(options_.seed);
    std::string assets = options_.assets.empty() ? WATTLE_ASSETS_DIR : options_.assets;
    world_->scenes().setAssetsRoot(assets);
    installServices(*world_, ServiceContext{options_.headless});

    std::string scene = options_.scene.empty() ? world_->scenes().firstScene() : options_.scene;
    if (scene.empty()) {
        Log::line(assets + "/scenes: no scenes to start with");
        exitStatus_ = kExitBadInput;
        return false;
    }
    try {
        world_->scenes().loadNow(scene);
    } catch (const ContentError& e) {
        Log::line(e.what());
        exitStatus_ = kExitBadInput;
        return false;
    }
    return true;
}

bool App::frame() {
    float realDelta = 0;
    if (!backend_->beginFrame(realDelta)) {
        quit_ = true;
        return false;
    }
    world_->step(realDelta);
    backend_->present();
    // Bad content met while running (a scene that would not build) ends a headless run; a
    // windowed game logs it and stays where it is.
    if (!world_->scenes().lastError().empty() && options_.headless) {
        exitStatus_ = kExitBadInput;
        return false;
    }
    return !quit_;
}

int App::run() {
    if (!start())
        return exitStatus_;
    for (long long n = 0; options_.frames < 0 || n < options_.frames; ++n)
        if (!frame())
            break;
    return exitStatus_;
}

}  // namespace wattle

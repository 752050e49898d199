#pragma once
// An assets folder for the scene and template targets: the game's and the test fixtures'
// templates and sound recipes (linked, not copied), and a scenes folder for the input's file, so
// a fuzzed file can copy every real template and name every real clip.
#include "FuzzSupport.h"
#include "engine/core/ContentError.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace wattle::fuzz {

inline const fs::path& contentRoot() {
    static const fs::path root = [] {
        fs::path r = scratch() / "assets";
        for (const char* sub : {"scenes", "templates", "sounds"}) {
            fs::create_directories(r / sub);
            for (const fs::path& from :
                 {fs::path(WATTLE_ASSETS_DIR), fs::path(WATTLE_FIXTURES_DIR)}) {
                std::error_code ec;
                for (auto& e : fs::directory_iterator(from / sub, ec))
                    if (std::string(sub) != "scenes" && e.path().extension() == ".json")
                        fs::create_symlink(e.path(), r / sub / e.path().filename(), ec);
            }
        }
        return r;
    }();
    return root;
}

// A world as the program makes one: registry statics back at their start values, every service.
inline std::unique_ptr<World> freshWorld() {
    quietLog();
    TypeRegistry::instance().resetStatics();
    auto world = std::make_unique<World>();
    world->scenes().setAssetsRoot(contentRoot());
    installServices(*world, ServiceContext{true});
    return world;
}

// A few frames of what was loaded, one of them long, so what content asks for at run time (the
// particles an emitter throws, the grass a terrain grows, the bodies physics steps) is reached
// too, not only what the loader reads.
inline void runFrames(World& world) {
    for (float dt : {1.0f / 60, 1.0f / 60, 0.25f, 1.0f / 60}) world.step(dt);
}

}  // namespace wattle::fuzz

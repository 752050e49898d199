#pragma once
// A world for the game's tests: the game's own assets with the test-only level scenes
// (tests/fixtures/scenes/Game*.json) beside them, so a fixture level uses the real templates and
// its ways out lead to the real "Title" and "WeaponSelect"; the player handle "Player0"; and a
// preference file of its own.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/audio/AudioService.h"
#include "engine/core/PrefStore.h"
#include "engine/core/SceneManager.h"
#include "engine/input/ActionInput.h"
#include "game/state/CollisionLayers.h"
#include "game/state/GlobalVars.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

namespace wattle::test {

namespace fs = std::filesystem;

// One folder for the whole test program, removed when it ends.
inline const fs::path& gameAssetsRoot() {
    struct Root {
        TempDir dir{"wattle-game-assets"};
        fs::path path = dir / "assets";
        Root() {
            fs::copy(WATTLE_ASSETS_DIR, path, fs::copy_options::recursive);
            for (auto& e : fs::directory_iterator(fs::path(WATTLE_FIXTURES_DIR) / "scenes"))
                if (e.path().filename().string().rfind("Game", 0) == 0)
                    fs::copy_file(e.path(), path / "scenes" / e.path().filename());
        }
    };
    static Root root;
    return root.path;
}

class GameWorldTest : public WorldTest {
protected:
    GameWorldTest() {
        world->scenes().setAssetsRoot(gameAssetsRoot());
        player = &ActionInput::of(*world).player("Player0");
        GlobalVars::player = player;
        registerGameCollisionLayers(*world);
        prefsPath = gameAssetsRoot() / "prefs.json";
        fs::remove(prefsPath);
        PrefStore::instance().open(prefsPath.string());
    }
    ~GameWorldTest() override {
        GlobalVars::player = nullptr;
        std::error_code ec;
        fs::remove(prefsPath, ec);
    }

    // Loads a level scene for a layout and runs its first frame (the level start).
    void startLevel(const std::string& scene, int loadedLevel = 1) {
        GlobalVars::LoadedLevel = loadedLevel;
        world->scenes().loadNow(scene);
        frames(1);
    }
    // The action goes down for one frame, then up for one frame.
    void tap(const char* action) {
        player->setAction(action, true);
        frames(1);
        player->setAction(action, false);
        frames(1);
    }
    std::string scene() const { return world->scenes().activeScene(); }
    int played(const char* clip) const { return AudioService::of(*world).playCount(clip); }
    int count(const char* tag) const { return static_cast<int>(world->findAllWithTag(tag).size()); }
    int logCount(const std::string& line) const {
        int n = 0;
        for (auto& l : Log::lines()) n += l == line;
        return n;
    }

    ActionPlayer* player = nullptr;
    fs::path prefsPath;
};

}  // namespace wattle::test

#pragma once
// A fresh world for one test: registry statics reset, log captured and kept off stderr.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace wattle::test {

class WorldTest : public ::testing::Test {
protected:
    WorldTest() {
        Log::setStderr(false);
        Log::clear();
        TypeRegistry::instance().resetStatics();
        world = std::make_unique<World>();
        world->scenes().setAssetsRoot(WATTLE_FIXTURES_DIR);
    }
    ~WorldTest() override {
        world.reset();
        Log::setStderr(true);
    }
    // Runs frames of 1/60 s.
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) world->step(dt);
    }
    std::unique_ptr<World> world;
};

}  // namespace wattle::test

// Start-up: the hooks run once the services exist and before any scene object does, so a run
// may start in any scene with the game's player handle in place.
#include <gmock/gmock.h>

#include <filesystem>
#include <sstream>

#include "engine/app/App.h"
#include "engine/app/StartHooks.h"
#include "engine/core/Log.h"
#include "engine/input/ActionInput.h"
#include "game/state/GlobalVars.h"
#include "support/TempDir.h"

namespace wattle::test {
namespace {

std::size_t objectsAtHook = 99;
bool inputAtHook = false;
const bool hooked = registerStartHook("probe", [](World& w) {
    objectsAtHook = w.objects().size();
    inputAtHook = w.service<ActionInput>() != nullptr;
});

TEST(AppStart, HooksRunBeforeTheFirstSceneAndSetThePlayerHandle) {
    Log::setStderr(false);
    AppOptions o;
    o.headless = true;
    o.assets = WATTLE_FIXTURES_DIR;
    o.scene = "ConsoleRoom";
    TempDir temp("wattle-app-start");
    o.prefs = (temp / "prefs.json").string();
    std::ostringstream out;
    {
        App app(o, out);
        ASSERT_TRUE(app.start());
        EXPECT_EQ(objectsAtHook, 0u);
        EXPECT_TRUE(inputAtHook);
        EXPECT_EQ(GlobalVars::player, &ActionInput::of(app.world()).player("Player0"));
    }
    Log::setFile("");
    Log::setStderr(true);
}

}  // namespace
}  // namespace wattle::test

// Determinism: a scripted run of a level with a fixed seed ends in one state fingerprint. A
// change that alters the game's behaviour on purpose changes it; then run this test, take the
// fingerprint it prints as the new kGolden, and say why in the commit.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/app/App.h"
#include "engine/console/StateDump.h"
#include "engine/core/Log.h"
#include "support/TempDir.h"

namespace wattle::test {
namespace {

constexpr const char* kGolden = "626e844cfa1893de";

TEST(GoldenRun, AScriptedLevelEndsInTheKnownState) {
    Log::setStderr(false);
    AppOptions o;
    o.headless = true;
    o.scene = "Level1";
    o.seed = 7;
    TempDir temp("wattle-golden");
    o.prefs = (temp / "prefs.json").string();
    std::ostringstream out;
    std::string fingerprint;
    {
        App app(o, out);
        ASSERT_TRUE(app.start());
        for (const char* line :
             {"set SecondWeapon 1", "frames 30", "axis \"Move Vertical\" 1", "press Fire",
              "frames 60", "release Fire", "axis \"Move Vertical\" 0",
              "axis \"Move Horizontal\" -1", "frames 45", "tap SwapWeapon",
              "axis \"Move Horizontal\" 0", "aim Enemy", "press Fire", "frames 90", "release Fire",
              "frames 20"}) {
            ConsoleResult r = app.console().executeLine(line);
            ASSERT_TRUE(r.ok()) << line << ": " << r.message;
        }
        fingerprint = stateFingerprint(app.world());
    }
    Log::setFile("");
    Log::setStderr(true);
    EXPECT_EQ(fingerprint, kGolden) << "the run's state changed; if on purpose, see the top";
}

}  // namespace
}  // namespace wattle::test

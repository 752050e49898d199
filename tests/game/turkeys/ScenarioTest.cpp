// Whole-level runs in the walled yard with the real turkey template, written as console scripts
// (scenarios/*.txt) and run here on the game's assets with the test scenes beside them.
#include <fstream>
#include <sstream>

#include "engine/console/Console.h"
#include "engine/console/ConsoleParser.h"
#include "game/GameWorld.h"

namespace wattle::test {
namespace {

class Host : public ConsoleHost {
public:
    explicit Host(World& w) : w_(w) {}
    World& world() override { return w_; }
    bool runFrame() override {
        w_.step(1.0f / 60);
        return true;
    }

private:
    World& w_;
};

class Scenario : public GameWorldTest {
protected:
    // Runs a script on the scene; returns "" or the first line that did not hold.
    std::string run(const std::string& file, const std::string& scene) {
        world->scenes().loadNow(scene);
        frames(1);
        std::ifstream in(std::string(WATTLE_FIXTURES_DIR) + "/../game/turkeys/scenarios/" + file);
        std::stringstream text;
        text << in.rdbuf();
        std::vector<ConsoleCommand> commands;
        ConsoleError error;
        if (!parseConsoleScript(text.str(), commands, error))
            return file + ":" + std::to_string(error.line) + ": " + error.reason;
        Host host(*world);
        std::ostringstream out;
        Console console(host, out);
        for (const ConsoleCommand& c : commands) {
            ConsoleResult r = console.executeLine(c.source);
            if (!r.ok())
                return file + ":" + std::to_string(c.line) + ": " + r.message;
        }
        return "";
    }
};

TEST_F(Scenario, ATurkeyGoesRoundTheWallAndItsThirtyFirstHopKills) {
    EXPECT_EQ(run("chase_to_the_kill.txt", "GameTurkeyYard"), "");
}

}  // namespace
}  // namespace wattle::test

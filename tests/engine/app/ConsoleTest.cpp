// The console against a running world: names resolve through the registry, expectations compare
// as documented, input shows on the next frame, and bad names are refused before anything runs.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "ConsoleProbe.h"
#include "engine/app/App.h"
#include "engine/app/ScriptRunner.h"
#include "engine/audio/AudioService.h"
#include "engine/console/Console.h"
#include "engine/console/ConsoleVerbs.h"
#include "engine/console/StateDump.h"
#include "engine/input/ActionInput.h"
#include "game/state/GlobalVars.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

namespace wattle::test {
namespace {

using ::testing::HasSubstr;
using Status = ConsoleResult::Status;
namespace fs = std::filesystem;

// Frames of 1/60 s on a bare world, as the program would run them.
struct TestHost : ConsoleHost {
    explicit TestHost(World& w) : w(w) {}
    World& world() override { return w; }
    // Counts the frames that commands ask for, so a test can take the difference around one
    // command. The fixture steps the world directly, so its first frame is not in the count.
    bool runFrame() override {
        w.step(1.0f / 60);
        ++frames;
        return true;
    }
    World& w;
    int frames = 0;
};

class ConsoleRun : public WorldTest {
protected:
    ConsoleRun() : host(*world), console(host, out) {
        ActionInput::of(*world);
        AudioService::of(*world);
        world->scenes().loadNow("ConsoleProbeRoom");
        world->step(1.0f / 60);  // commands run after the scene's first frame
        probe = world->find("Probe")->get<ConsoleProbe>();
    }
    ConsoleResult run(const std::string& line) { return console.executeLine(line); }
    // Runs lines that must all succeed.
    void runAll(std::initializer_list<const char*> lines) {
        // An ASSERT in a helper returns from the helper alone: the lines after a refused one are
        // not run, but the calling test goes on to its own checks.
        for (const char* l : lines) {
            ConsoleResult r = run(l);
            ASSERT_EQ(r.status, Status::Ok) << l << ": " << r.message;
        }
    }
    // Hands over what was printed since the last call and empties the stream, so successive reads
    // do not overlap.
    std::string printed() {
        std::string s = out.str();
        out.str("");
        return s;
    }
    // Members are constructed in the order they are declared, and the console is built from the
    // host and this stream, so it must stay below both.
    std::ostringstream out;
    TestHost host;
    Console console;
    ConsoleProbe* probe = nullptr;
};

TEST_F(ConsoleRun, SetAndGetReachTheRecordClassStaticsAndComponents) {
    // A bare name means a field of GlobalVars, while Class.Field reaches either a static, such as
    // Mode, or a field of a component in the scene.
    runAll({"set Level 8", "set TurkeyDamage 2.5", "set Paused true", "set ConsoleProbe.Mode 3",
            "set ConsoleProbe.Health 12.5", "set ConsoleProbe.Name \"renamed\""});
    EXPECT_EQ(GlobalVars::Level, 8);
    EXPECT_FLOAT_EQ(GlobalVars::TurkeyDamage, 2.5f);
    EXPECT_TRUE(GlobalVars::Paused);
    EXPECT_EQ(ConsoleProbe::Mode, 3);
    // The first shown probe, not the hidden spare.
    EXPECT_FLOAT_EQ(probe->Health, 12.5f);
    EXPECT_EQ(probe->Name, "renamed");
    // A plain find does not return the hidden object, which confirms that the spare is hidden
    // while the set above ran.
    EXPECT_EQ(world->find("Spare"), nullptr);

    runAll({"get Level", "get TurkeyDamage", "get Paused", "get ConsoleProbe.Name",
            "get ConsoleProbe.Offset", "get ConsoleProbe.Marks", "get ConsoleProbe.Label",
            "get ConsoleProbe.Peer", "get WeaponObject"});
    // An exact match, so it also shows that the six set commands printed nothing. A vector or list
    // prints as an array, and a reference as its object's name in quotes, even for the hidden
    // Spare.
    EXPECT_EQ(printed(),
              "Level = 8\n"
              "TurkeyDamage = 2.5\n"
              "Paused = true\n"
              "ConsoleProbe.Name = \"renamed\"\n"
              "ConsoleProbe.Offset = [0.0,0.0,0.0]\n"
              "ConsoleProbe.Marks = [1,2]\n"
              "ConsoleProbe.Label = \"Board\"\n"
              "ConsoleProbe.Peer = \"Spare\"\n"
              "WeaponObject = null\n");
}

// What the on-screen console answers: the printed value, an error's message, and a quit.
TEST_F(ConsoleRun, TheOnScreenAnswerHoldsWhatACommandPrintsAndTellsAQuit) {
    struct Case {
        const char* line;
        const char* answer;
        bool quit;
    } cases[] = {
        {"get Level", "Level = 8", false},
        {"set Level 3", "", false},
        {"get NoSuchField", "unknown field \"NoSuchField\"", false},
        {"quit", "", true},
    };
    GlobalVars::Level = 8;
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so answerLine must write the flag in both
        // cases: for get Level it begins true and has to come back false.
        bool quit = !c.quit;
        std::string answer = console.answerLine(c.line, quit);
        EXPECT_THAT(answer, HasSubstr(c.answer)) << c.line;
        // Every string contains the empty string, so the substring check proves nothing here and
        // an exact comparison is needed.
        if (!*c.answer) {
            EXPECT_EQ(answer, "") << c.line;
        }
        EXPECT_EQ(quit, c.quit) << c.line;
    }
    EXPECT_EQ(GlobalVars::Level, 3);
}

// Help answers on screen with every command's usage line, one a line, help itself among them.
TEST_F(ConsoleRun, HelpListsEveryCommandWithItsUsage) {
    bool quit = false;
    std::string answer = console.answerLine("help", quit);
    EXPECT_FALSE(quit);
    std::istringstream lines(answer);
    std::vector<std::string> usages;
    for (std::string line; std::getline(lines, line);) usages.push_back(line);
    for (const char* usage : {"seed N", "set NAME VALUE", "key KEY down|up",
                              "teleport X Y Z | teleport TAG", "screenshot FILE", "help", "quit"})
        EXPECT_THAT(usages, ::testing::Contains(std::string(usage))) << answer;
    for (const std::string& usage : usages) {
        std::string word = usage.substr(0, usage.find(' '));
        EXPECT_NE(findConsoleVerb(word), nullptr) << usage;
    }
}

TEST_F(ConsoleRun, ExpectationsCompareAsDocumented) {
    AudioService::of(*world).play("Pop");
    struct Case {
        const char* line;
        const char* failure;  // null when it holds
    };
    // Worked against a damage of 3.3: 3.30009 is 0.00009 away and counts as equal, while 3.3002 is
    // 0.0002 away and does not. So < 3.30005 fails although 3.3 is the smaller number, and <=
    // 3.29995 holds although it is the larger. Text compares with its case, so first and First
    // differ.
    const Case cases[] = {
        {"expect Level == 1", nullptr},
        {"expect Level == 2", "expected Level == 2, got 1"},
        {"expect Level != 1", "expected Level != 1, got 1"},
        {"expect Level < 2", nullptr},
        {"expect Level < 1", "expected Level < 1, got 1"},
        {"expect Level <= 1", nullptr},
        {"expect Level > 1", "expected Level > 1, got 1"},
        {"expect Level >= 1", nullptr},
        {"expect Level == 1.00005", nullptr},  // an integer against a real compares as reals
        // Reals are equal within 1e-4, and only unequal ones are less or greater.
        {"expect TurkeyDamage == 3.30009", nullptr},
        {"expect TurkeyDamage == 3.3002", "expected TurkeyDamage == 3.3002, got 3.3"},
        {"expect TurkeyDamage != 3.29991", "expected TurkeyDamage != 3.29991, got 3.3"},
        {"expect TurkeyDamage < 3.30005", "expected TurkeyDamage < 3.30005, got 3.3"},
        {"expect TurkeyDamage < 3.3002", nullptr},
        {"expect TurkeyDamage <= 3.29995", nullptr},
        {"expect TurkeyDamage > 3.29995", "expected TurkeyDamage > 3.29995, got 3.3"},
        {"expect TurkeyDamage >= 3.30005", nullptr},
        {"expect Paused == false", nullptr},
        {"expect Paused != false", "expected Paused != false, got false"},
        {"expect ConsoleProbe.Name == \"first\"", nullptr},
        {"expect ConsoleProbe.Name == \"First\"",
         "expected ConsoleProbe.Name == \"First\", got \"first\""},
        {"expect ConsoleProbe.Health < 100.5", nullptr},
        {"expect scene == \"ConsoleProbeRoom\"", nullptr},
        {"expect scene != \"ConsoleProbeRoom\"",
         "expected scene != \"ConsoleProbeRoom\", got \"ConsoleProbeRoom\""},
        {"expect timeScale == 1", nullptr},
        {"expect count Crate == 2", nullptr},
        {"expect count Enemy == 1", nullptr},  // the hidden spare is not counted
        {"expect count Nothing > 0", "expected count Nothing > 0, got 0"},
        {"expect played Pop == 1", nullptr},
        {"expect played Pop > 1", "expected played Pop > 1, got 1"},
        {"expect text ConsoleSign == \"Ready\"", nullptr},
        {"expect text ConsoleProbe.Label == \"Ready\"", nullptr},
        {"expect text ConsoleProbe.Name == \"first\"", nullptr},  // a text field is its own text
        {"expect text ConsoleProbe.Label == \"Steady\"",
         "expected text ConsoleProbe.Label == \"Steady\", got \"Ready\""},
        {"expect shown ConsoleProbe == true", nullptr},
        {"expect shown ConsoleProbe.Label == true", nullptr},
        {"expect shown ConsoleProbe.Peer == false", nullptr},
        {"expect shown ConsoleProbe.Peer == true",
         "expected shown ConsoleProbe.Peer == true, got false"},
    };
    for (const Case& c : cases) {
        ConsoleResult r = run(c.line);
        if (!c.failure) {
            EXPECT_EQ(r.status, Status::Ok) << c.line << ": " << r.message;
        } else {
            // A comparison that is false is Failed, not Error, which is for commands that cannot
            // be carried out, as in the next test. Scripts turn the two into different exit
            // statuses.
            EXPECT_EQ(r.status, Status::Failed) << c.line;
            EXPECT_EQ(r.message, c.failure) << c.line;
        }
    }
}

TEST_F(ConsoleRun, BadNamesAndKindsAreRefusedAndChangeNothing) {
    struct Case {
        const char* line;
        const char* reason;
    };
    // The type of a plain field is known only once its name is looked up, so Paused < true is
    // refused here, while the parser itself refuses shown Pause < true. The last row needs a
    // window, which this host does not offer.
    const Case cases[] = {
        {"set Nope 1", "unknown field \"Nope\" of GlobalVars"},
        {"get Nope", "unknown field \"Nope\" of GlobalVars"},
        {"set Nope.Field 1", "unknown class \"Nope\""},
        {"set ConsoleProbe.Nope 1", "class \"ConsoleProbe\" has no field \"Nope\""},
        {"set Level 2.5", "Level is a whole number; got 2.5"},
        {"set Level true", "Level is a whole number; got true"},
        {"set Paused 1", "Paused is true or false; got 1"},
        {"set ConsoleProbe.Name 5", "ConsoleProbe.Name is text; give the text in double quotes"},
        {"set ConsoleProbe.Offset 1", "ConsoleProbe.Offset is a vector; the console sets"},
        {"set ConsoleProbe.Label 1", "ConsoleProbe.Label is an object reference"},
        {"set WeaponAngle 1", "WeaponAngle is a rotation"},
        {"set ConsoleProbe.Marks 1", "ConsoleProbe.Marks is a list"},
        {"expect Paused < true", "Paused is true or false; compare it with == or !="},
        {"expect ConsoleProbe.Name > \"a\"", "is text; compare it with == or !="},
        {"expect Level == \"1\"", "Level is a number; got \"1\""},
        {"expect ConsoleProbe.Offset == 1", "is a vector"},
        {"scene Nowhere", "unknown scene \"Nowhere\""},
        {"key shift2 down", "unknown key \"shift2\""},
        {"call ConsoleProbe.Nope", "class \"ConsoleProbe\" has no operation \"Nope\""},
        {"call Nope.Bump", "unknown class \"Nope\""},
        {"send Enemy Nope", "no component answers the message \"Nope\""},
        {"text Nope", "unknown class \"Nope\""},
        {"text GlobalVars", "GlobalVars is a record, not a component on an object"},
        {"text ConsoleProbe.Health", "ConsoleProbe.Health is a real, not a reference"},
        {"shown ConsoleProbe.Name", "ConsoleProbe.Name is text, not a reference"},
        {"text ConsoleProbe.Marks", "ConsoleProbe.Marks is a list"},
        {"expect shown ConsoleProbe.Nope == true", "has no field \"Nope\""},
        {"expect played Nope == 1", "unknown clip \"Nope\""},
        {"screenshot shot.png", "screenshot needs a windowed run"},
    };
    // Taken before the loop and compared after it: a refusal must come before any frame is run,
    // even for scene, which runs frames when it succeeds.
    int frame = static_cast<int>(world->clock().frame());
    for (const Case& c : cases) {
        ConsoleResult r = run(c.line);
        EXPECT_EQ(r.status, Status::Error) << c.line;
        EXPECT_THAT(r.message, HasSubstr(c.reason)) << c.line;
    }
    EXPECT_EQ(world->clock().frame(), frame);
    EXPECT_EQ(GlobalVars::Level, 1);
    EXPECT_FALSE(GlobalVars::Paused);
}

TEST_F(ConsoleRun, InputShowsOnTheNextFrame) {
    runAll({"press Fire", "frames 2", "release Fire", "frames 1", "tap Fire", "axis Move 0.5",
            "key space down", "frames 1", "key space up", "axis Move 0", "frames 1"});
    // The first entry is the fixture's own frame. Two frames after the press give PH and H, and
    // the release gives R. tap runs two frames by itself, PH and then R, so the axis and the key
    // set after it show in the next entry. The last frame is empty once both are let go.
    // std::to_string writes the axis with six decimals.
    EXPECT_EQ(probe->trace, (std::vector<std::string>{"", "PH", "H", "R", "PH", "R",
                                                      " move 0.500000 space", ""}));
}

TEST_F(ConsoleRun, CallSendTeleportAndAim) {
    runAll({"call ConsoleProbe.Bump", "call ConsoleProbe.CountCall", "send Enemy Grenade 30",
            "send Enemy Damage"});
    EXPECT_EQ(probe->Count, 1);
    EXPECT_EQ(ConsoleProbe::Calls, 1);
    EXPECT_FLOAT_EQ(probe->Health, 70.0f);
    EXPECT_EQ(probe->hitPoint, Vec3(2, 0, 5));  // the receiver's own position, facing up
    EXPECT_EQ(probe->hitNormal, Vec3::up());

    SceneObject* player = world->findWithTag("Player");
    runAll({"teleport 1 2 3"});
    EXPECT_EQ(player->position(), Vec3(1, 2, 3));
    runAll({"teleport Crate"});  // the nearer of the two
    EXPECT_EQ(player->position(), Vec3(4, 1, 0));
    runAll({"aim Enemy"});
    // From (4, 1, 0) to (2, 0, 5) the offset is (-2, -1, 5). Both vectors have length 1, so a dot
    // product of 1 means that they point the same way.
    Vec3 toProbe = (Vec3(2, 0, 5) - player->position()).normalized();
    EXPECT_NEAR(dot(player->forward(), toProbe), 1.0f, 1e-5f);
    nlohmann::json dump = dumpState(*world);
    // Yaw is in degrees from +z towards +x, so atan2(-2, 5) gives about -21.8.
    EXPECT_NEAR(dump["player"]["yaw"].get<float>(), std::atan2(-2.0f, 5.0f) * kRadToDeg, 1e-3);
    EXPECT_GT(dump["player"]["pitch"].get<float>(), 0);  // the probe is below: looking down

    // From here the names are right but their targets are gone, so the errors come from the search
    // for a shown object. Hiding the probe removes the only shown one, and changing the player's
    // tag takes away the object that teleport moves.
    world->find("Probe")->setShown(false);
    ConsoleResult r = run("call ConsoleProbe.Bump");
    EXPECT_EQ(r.status, Status::Error);
    EXPECT_EQ(r.message, "no shown ConsoleProbe to call Bump on");
    EXPECT_EQ(run("aim Enemy").message, "no shown object tagged \"Enemy\"");
    player->setTag("Untagged");
    EXPECT_EQ(run("teleport 0 0 0").message, "no shown object tagged \"Player\"");
}

TEST_F(ConsoleRun, SceneAndSecondsRunTheFramesTheySay) {
    int before = host.frames;
    runAll({"scene ConsoleHall"});
    // One frame to switch, then the new scene's first frame.
    EXPECT_EQ(host.frames - before, 2);
    EXPECT_EQ(world->scenes().activeScene(), "ConsoleHall");
    runAll({"expect text Text == \"Hall\""});

    before = host.frames;
    world->clock().setTimeScale(0);  // unscaled time still passes
    // Half a second at 1/60 s a frame is 30 frames. With the scale at 0, a wait measured in scaled
    // time would never end.
    runAll({"seconds 0.5"});
    EXPECT_EQ(host.frames - before, 30);
    // A wait of zero runs no frame, so the difference is still 30.
    runAll({"seconds 0"});
    EXPECT_EQ(host.frames - before, 30);
}

TEST_F(ConsoleRun, LogExpectationsSeeLinesSinceTheLastClear) {
    Log::line("Level 1 loaded");
    EXPECT_EQ(run("expect log \"Level 1 loaded\"").status, Status::Ok);
    EXPECT_EQ(run("expect log \"Level 1\"").message,
              "expected log \"Level 1\", got no such line");  // whole lines only
    EXPECT_EQ(run("expect nolog \"Level 1 loaded\"").message,
              "expected nolog \"Level 1 loaded\", got that line");
    // Clearing must hide the line from both kinds of expectation: nolog now holds, and log gives
    // Failed, not Error.
    runAll({"clearlog", "expect nolog \"Level 1 loaded\""});
    EXPECT_EQ(run("expect log \"Level 1 loaded\"").status, Status::Failed);
}

TEST_F(ConsoleRun, DumpHoldsTheStateAsOneObject) {
    registerGameTags({"Crate", "Enemy"});
    registerDumpSection("probes", [](World& w) {
        nlohmann::ordered_json a = nlohmann::ordered_json::array();
        for (ConsoleProbe* p : w.findComponents<ConsoleProbe>(true)) a.push_back(p->Name);
        return a;
    });
    runAll({"set Score 250", "set ConsoleProbe.Mode 2", "teleport 1 2 3", "dump"});
    std::string line = printed();
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    nlohmann::json d = nlohmann::json::parse(line);
    EXPECT_EQ(d["scene"], "ConsoleProbeRoom");
    EXPECT_EQ(d["frame"], 1);
    EXPECT_NEAR(d["time"].get<double>(), 1.0 / 60, 1e-6);
    EXPECT_EQ(d["timeScale"], 1.0);
    EXPECT_EQ(d["globals"]["Score"], 250);
    EXPECT_EQ(d["globals"]["TurkeyDamage"], 3.3);
    EXPECT_FALSE(d["globals"].contains("player"));  // not a field the registry knows
    EXPECT_EQ(d["statics"]["ConsoleProbe.Mode"], 2);
    // The game's own tags are registered too; these are the fixture's.
    EXPECT_EQ(d["tags"]["Crate"], 2);
    EXPECT_EQ(d["tags"]["Enemy"], 1);
    EXPECT_EQ(d["player"]["position"], nlohmann::json({1.0, 2.0, 3.0}));
    EXPECT_TRUE(d["turkeys"].is_array());
    EXPECT_EQ(d["probes"], nlohmann::json({"first", "spare"}));

    TempDir temp("wattle-console-dump");
    fs::path file = temp / "state.json";
    runAll({("dump " + file.string()).c_str()});
    std::ifstream in(file);
    EXPECT_EQ(nlohmann::json::parse(in), d);
    EXPECT_THAT(run("dump /no/such/folder/state.json").message,
                HasSubstr("cannot write \"/no/such/folder/state.json\""));
}

class ScriptFiles : public ConsoleRun {
protected:
    int runScript(const std::string& text, std::string& message) {
        TempDir temp("wattle-console-script");
        fs::path file = temp / "script.txt";
        std::ofstream(file) << text;
        int status = kExitBadInput;
        if (Result<ConsoleScript> script = loadConsoleScript(file.string()))
            status = runConsoleScript(console, *script, message);
        else
            message = script.error();
        // Messages name the file; keep the line and the reason.
        if (message.rfind(file.string(), 0) == 0)
            message = "FILE" + message.substr(file.string().size());
        return status;
    }
};

TEST_F(ScriptFiles, StatusesAndLinesOfWholeScripts) {
    struct Case {
        const char* text;
        int status;
        const char* message;
        int level;  // GlobalVars.Level afterwards: what ran
    };
    const Case cases[] = {
        {"set Level 5\nframes 2\nexpect Level == 5\n", 0, "", 5},
        // A script that cannot run changes nothing, even above the bad line.
        {"set Level 5\n# note\n\nset Levle 6\n", 2, "FILE:4: unknown field \"Levle\" of GlobalVars",
         1},
        {"set Level 5\nfly away\n", 2, "FILE:2: unknown command fly", 1},
        // The first failed expectation ends the run; nothing after it runs.
        {"set Level 5\nexpect Level == 4\nset Level 6\n", 1, "FILE:2: expected Level == 4, got 5",
         5},
        {"set Level 5\nquit\nset Level 6\nexpect Level == 0\n", 0, "", 5},
        // Errors found only while running still name their line.
        {"set Level 5\nteleport Nowhere\nset Level 6\n", 2,
         "FILE:2: no shown object tagged \"Nowhere\"", 5},
    };
    for (const Case& c : cases) {
        GlobalVars::Level = 1;
        std::string message;
        EXPECT_EQ(runScript(c.text, message), c.status) << c.text;
        EXPECT_EQ(message, c.message) << c.text;
        EXPECT_EQ(GlobalVars::Level, c.level) << c.text;
    }
    Result<ConsoleScript> script = loadConsoleScript("/no/such/script.txt");
    EXPECT_FALSE(script);
    EXPECT_EQ(script.error(), "/no/such/script.txt: cannot read the script (it does not exist)");
}

}  // namespace
}  // namespace wattle::test

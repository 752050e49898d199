// Bad input from outside the program, case by case, each with its clear answer: an error line and
// exit status 2 for what the program cannot run; one log line where the game rightly goes on.
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "support/TempDir.h"

namespace wattle::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// What one run leaves to check: its exit status, or -1 if it did not exit normally, and all it
// wrote to stderr.
struct RunResult {
    int status;
    std::string err;
};

// Returns the bytes unchanged, zero bytes included, and an empty string when the file cannot be
// opened; callers that need to tell the two apart check for that.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Makes the parent folders first, so a case can name "assets/scenes/Cut.json" in an empty test
// folder. An existing file is replaced whole, which lets successive cases reuse one name.
void writeAll(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class BadInput : public ::testing::Test {
public:
    // `{dir}` in the arguments stands for this test's folder.
    RunResult run(std::string args) const {
        args = std::regex_replace(args, std::regex("\\{dir\\}"), dir.string());
        fs::path err = dir / "stderr.txt";
        // A read that blocks for ever shows as status 124, not as a test that never ends.
        std::string cmd = "timeout 60 " + std::string(WATTLE_BINARY) + " --headless " + args +
                          " 2>" + err.string() + " >/dev/null";
        int raw = std::system(cmd.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readAll(err)};
    }
    // A short recorded session on the fixture room: the demo the damaged ones are made from.
    std::string recordDemo() const {
        writeAll(dir / "rec.txt", "tap Fire\nframes 4\nset Level 2\nframes 2\n");
        RunResult r = run("--assets " + std::string(WATTLE_FIXTURES_DIR) +
                          " --scene ConsoleRoom --record {dir}/good.wdm --exec {dir}/rec.txt "
                          "--prefs {dir}/rec.json");
        EXPECT_EQ(r.status, 0) << r.err;
        return readAll(dir / "good.wdm");
    }
    TempDir temp_{"wattle-bad"};
    fs::path dir = temp_.path();
};

// Changes the first occurrence only. Text that is not there fails the test, so a case cannot go on
// with an undamaged copy unnoticed.
std::string replaceOnce(std::string text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// A count of 2 gives {"k0": "x", "k1": "x", "HighScore": "odd"}. Closing with HighScore avoids a
// trailing comma and puts a key the game knows behind all the unknown ones, where it must still
// fall back to its default.
std::string manyOddKeys(int count) {
    std::string s = "{";
    for (int i = 0; i < count; ++i) s += "\"k" + std::to_string(i) + "\": \"x\", ";
    return s + "\"HighScore\": \"odd\"}";
}

std::string repeated(const std::string& piece, int count) {
    std::string s;
    s.reserve(piece.size() * count);
    for (int i = 0; i < count; ++i) s += piece;
    return s;
}

// `count` key events, ["key","r",1] each: four values apiece.
std::string manyEvents(int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += std::string(i ? "," : "") + R"(["key","r",1])";
    return s;
}

// A scene of `count` objects, each with `components` (JSON text).
std::string sceneOf(int count, const std::string& components) {
    std::string s = "{\"objects\": [";
    for (int i = 0; i < count; ++i)
        s += std::string(i ? "," : "") + "{\"name\": \"T" + std::to_string(i) +
             "\", \"components\": [" + components + "]}";
    return s + "]}";
}

// A depth of 1 gives {"objects": [{"name": "a", "children": [{"name": "leaf"}]}]}. Everything
// opened is closed again, so the text is well-formed JSON at any depth and only the nesting can be
// objected to.
std::string nested(int depth) {
    std::string s = "{\"objects\": [";
    for (int i = 0; i < depth; ++i) s += "{\"name\": \"a\", \"children\": [";
    s += "{\"name\": \"leaf\"}";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s + "]}";
}

// One row for expectRefused. The files are written before the run, the arguments may hold "{dir}",
// and `line` is a fragment to be found in the error, not the whole of it.
struct Refused {
    const char* what;
    std::map<std::string, std::string> files;  // under the test's folder
    std::string args;
    std::string line;  // in the one error line
};

// Runs the cases one after another in the same folder, which is not emptied between them: a case
// may overwrite an earlier file, but must not count on a file being absent if an earlier case
// wrote it.
void expectRefused(const BadInput& t, const std::vector<Refused>& cases) {
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto& [name, text] : c.files) writeAll(t.dir / name, text);
        // Each run is given preferences in the test's folder, which keeps the user's own out of
        // the test.
        RunResult r = t.run(c.args + " --prefs {dir}/prefs.json");
        EXPECT_EQ(r.status, 2) << r.err.substr(0, 500);
        EXPECT_THAT(r.err, HasSubstr(c.line));
        // Exactly one line break: a second message fails the case as surely as a missing one.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err.substr(0, 500);
    }
}

TEST_F(BadInput, ContentScriptsAndOptionsTheProgramCannotRunGiveOneLineAndStatusTwo) {
    const std::string garbage(
        "\x7f"
        "ELF\x02\x01\x00\xff\xfe\n\x00\x01set\x80 Level\n",
        20);
    expectRefused(
        *this,
        {
            {"damaged JSON",
             {{"assets/scenes/Cut.json", "{\"objects\": [{\"name\": \"A\", \"shown\": tr"}},
             "--assets {dir}/assets --scene Cut --frames 3",
             "Cut.json: malformed JSON: parse error at line 1"},
            {"a template file that is missing",
             {{"assets/scenes/Lost.json", R"({"objects": [{"name": "A", "template": "Gone"}]})"}},
             "--assets {dir}/assets --scene Lost --frames 3",
             "Lost.json: object \"A\", field \"template\": unknown template \"Gone\""},
            {"an assets folder without scenes",
             {{"bare/readme.txt", "no scenes here"}},
             "--assets {dir}/bare --frames 3",
             "/bare/scenes: no scenes to start with"},
            {"an unknown scene on the command line",
             {},
             "--scene Level9 --frames 3",
             "unknown scene \"Level9\""},
            {"a scene name that is a path",
             {},
             "--scene ../scenes/Level1 --frames 3",
             "unknown scene \"../scenes/Level1\""},
            {"a script that is missing", {}, "--exec {dir}/none.txt", "none.txt: cannot read"},
            {"a script of binary garbage",
             {{"garbage.txt", garbage}},
             "--exec {dir}/garbage.txt",
             "garbage.txt:1: "},
            {"a script with a line of a million characters",
             {{"long.txt", "expect Level == 1\n" + std::string(1000000, 'x') + "\n"}},
             "--exec {dir}/long.txt",
             "long.txt:2: "},
            {"a demo that is missing",
             {},
             "--play {dir}/none.wdm",
             "none.wdm: cannot read the demo"},
            {"a number beyond the range of a double in a scene",
             {{"assets/scenes/Huge.json",
               R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})"}},
             "--assets {dir}/assets --scene Huge --frames 3",
             "Huge.json: object \"A\", field \"position\": a number overflow parsing '1e400': "
             "beyond the range of a real"},
            {"objects nested 10,000 deep",
             {{"assets/scenes/Deep.json", nested(10000)}},
             "--assets {dir}/assets --scene Deep --frames 3",
             "field \"children\": nested deeper than 256 levels"},
            {"a scene of millions of empty objects",
             {{"assets/scenes/Empty.json", "{\"objects\": [" + repeated("{},", 2000000) + "{}]}"}},
             "--assets {dir}/assets --scene Empty --frames 3",
             "Empty.json, field \"objects\": holds more than 2000000 values"},
            {"terrains whose grass, each within its cap, sums past a scene's",
             {{"assets/scenes/Meadows.json",
               sceneOf(3, R"({"type": "Terrain", "size": [700, 5, 700], "grassDensity": 1})")}},
             "--assets {dir}/assets --scene Meadows --frames 3",
             "Meadows.json: object \"T2\", field \"Terrain.grassDensity\": brings the scene's "
             "grass clumps to 1470000; a scene holds at most 1000000"},
            {"terrains whose height samples sum past a scene's",
             {{"assets/scenes/Hills.json",
               sceneOf(16, R"({"type": "Terrain", "resolution": 257, "grassDensity": 0})")}},
             "--assets {dir}/assets --scene Hills --frames 3",
             "Hills.json: object \"T15\", field \"Terrain.resolution\": brings the scene's "
             "terrain cells to 1056784; a scene holds at most 1000000"},
            // Each template within the limits, and the scene's two copies too; with the stored
            // templates, what the scene holds is past them.
            {"templates that each fit, past the limits with the scene that names them",
             {{"assets/templates/Crowd.json", "{\"name\": \"Crowd\", \"children\": [" +
                                                  repeated("{\"name\": \"o\"},", 39999) +
                                                  "{\"name\": \"o\"}]}"},
              {"assets/templates/Throng.json", "{\"name\": \"Throng\", \"children\": [" +
                                                   repeated("{\"name\": \"o\"},", 39999) +
                                                   "{\"name\": \"o\"}]}"},
              {"assets/scenes/Rally.json",
               R"({"objects": [{"name": "A", "template": "Crowd"}, {"name": "B", "template": "Throng"}]})"}},
             "--assets {dir}/assets --scene Rally --frames 3",
             "Rally.json: object \"B\", field \"template\": the file builds more than 100000 "
             "objects"},
            {"a negative frame count", {}, "--frames -5", "--frames: Value -5 not in range"},
            {"a screenshot after infinite time",
             {},
             "--screenshot-after inf {dir}/s.png",
             "--screenshot-after: \"inf\" is not a number of seconds from 0 to 86400 (a day)"},
            {"a screenshot after 1e30 seconds",
             {},
             "--screenshot-after 1e30 {dir}/s.png",
             "--screenshot-after: \"1e30\" is not a number of seconds from 0 to 86400"},
            {"a screenshot after a number with text after it",
             {},
             "--screenshot-after 5abc {dir}/s.png",
             "--screenshot-after: \"5abc\" is not a number of seconds from 0 to 86400"},
            {"a clip to render that is a path",
             {},
             "--render-sound ../../../etc/passwd {dir}/o.wav",
             "--render-sound: unknown clip \"../../../etc/passwd\" (a name, not a path)"},
            {"a frame delta that is not a number",
             {},
             "--frames 3 --frame-delta nan",
             "--frame-delta: Value nan is not a finite number"},
            {"a script that is a folder",
             {{"scripts/keep.txt", "quit\n"}},
             "--exec {dir}/scripts",
             "/scripts: cannot read the script (it is a folder, not a file)"},
            {"a script that would run for years of game time",
             {{"long.txt", "seconds 1e30\n"}},
             "--exec {dir}/long.txt",
             "long.txt:1: seconds runs at most 86400 seconds (a day) at once, not 1e30"},
            {"a script that would run for billions of frames",
             {{"many.txt", "frames 5000000000\n"}},
             "--exec {dir}/many.txt",
             "many.txt:1: frames runs at most 10000000 frames at once, not 5000000000"},
        });
}

// Scenes name their templates and clips; a name that is a path must not reach outside the assets
// (an absolute path would be joined as itself, ".." climbs out), so it is refused before any file
// is looked at, naming the file, the object and the field.
TEST_F(BadInput, ATemplateNameThatIsAnAbsolutePathIsUnknown) {
    // These three files exist and are well-formed, so a refusal below must come from the form of
    // the name and not from a missing file. From assets/templates, "../../outside" leads to
    // exactly this outside.json.
    writeAll(dir / "outside.json", R"({"name": "Outside"})");
    writeAll(dir / "assets/templates/Inside.json", R"({"name": "Inside"})");
    writeAll(dir / "assets/sounds/Pop.json", R"({"shape": "tone"})");
    // Without ".json", as templates are named without their extension.
    const std::string outside = (dir / "outside").string();
    // Puts the given fields into an object named "A", the name the errors then have to repeat.
    // Passing "template": "X" gives {"objects": [{"name": "A", "template": "X"}]}.
    auto scene = [](const std::string& object) {
        return R"({"objects": [{"name": "A", )" + object + "}]}";
    };
    // In the last case the raw string holds two backslashes, which JSON reads as one, so the
    // clip's name is sounds\Pop. The expected text, an ordinary C++ literal, also stands for a
    // single backslash.
    expectRefused(
        *this,
        {
            {"a template outside the assets",
             {{"assets/scenes/Out.json", scene(R"("template": ")" + outside + "\"")}},
             "--assets {dir}/assets --scene Out --frames 3",
             "Out.json: object \"A\", field \"template\": unknown template \"" + outside +
                 "\" (a name, not a path)"},
            {"a template that climbs out of its folder",
             {{"assets/scenes/Up.json", scene(R"("template": "../../outside")")}},
             "--assets {dir}/assets --scene Up --frames 3",
             "Up.json: object \"A\", field \"template\": unknown template \"../../outside\" (a "
             "name, not a path)"},
            {"a template that is a path inside the assets",
             {{"assets/scenes/In.json", scene(R"("template": "templates/Inside")")}},
             "--assets {dir}/assets --scene In --frames 3",
             "unknown template \"templates/Inside\" (a name, not a path)"},
            {"a component's template field outside the assets",
             {{"assets/scenes/Field.json",
               scene(R"("components": [{"type": "GameController", "MedKitPrefab": ")" + outside +
                     "\"}]")}},
             "--assets {dir}/assets --scene Field --frames 3",
             "Field.json: object \"A\", field \"GameController.MedKitPrefab\": unknown template "
             "\"" +
                 outside + "\" (a name, not a path)"},
            {"a clip outside the assets",
             {{"assets/scenes/Clip.json",
               scene(R"("components": [{"type": "AudioPlayer", "clip": ")" +
                     (dir / "assets/sounds/Pop").string() + "\"}]")}},
             "--assets {dir}/assets --scene Clip --frames 3",
             "Clip.json: object \"A\", field \"AudioPlayer.clip\": unknown clip \"" +
                 (dir / "assets/sounds/Pop").string() + "\" (a name, not a path)"},
            {"a clip name with a backslash",
             {{"assets/scenes/Back.json",
               scene(R"("components": [{"type": "AudioPlayer", "clip": "sounds\\Pop"}])")}},
             "--assets {dir}/assets --scene Back --frames 3",
             "unknown clip \"sounds\\Pop\" (a name, not a path)"},
        });
}

// What a scene can ask for is capped well above what the game's own levels use, so no file can
// exhaust memory: each cap is a content error naming the file, the object and the field.
TEST_F(BadInput, ContentAskingForMoreThanItsCapsIsRefusedNamingTheField) {
    // Here the fragment is one whole component, placed in the component list of object "A"; the
    // errors then name the field as "Type.field".
    auto scene = [](const std::string& component) {
        return R"({"objects": [{"name": "A", "components": [)" + component + "]}]}";
    };
    // Writes the comma before every item but the first: list("0", 3) gives [0,0,0].
    auto list = [](const std::string& item, int count) {
        std::string s = "[";
        for (int i = 0; i < count; ++i) s += (i ? "," : "") + item;
        return s + "]";
    };
    // One parent and 1000 children make 1001 objects for each use of the template.
    std::string wide = R"({"name": "Wide", "children": )" + list(R"({"name": "c"})", 1000) + "}";
    std::string copies = "{\"objects\": [";
    // 101 copies of 1001 objects are 101,101, past the cap of 100,000. Neither file lists that
    // many; the number arises only as the template is copied, so the count has to be kept while
    // building.
    for (int i = 0; i < 101; ++i) copies += (i ? "," : "") + std::string(R"({"template": "Wide"})");
    copies += "]}";
    const std::string args = "--assets {dir}/assets --scene Cap --frames 3";
    // The lists are one item past their caps, such as 200,001 vertices for 200,000. The grass case
    // asks for 2000 x 2000 x 1.5 = 6,000,000 clumps. The terrain that is too wide sets
    // grassDensity to 0, so that its size and not its grass is what gets refused. All cases write
    // the same Cap.json, each replacing the last.
    expectRefused(
        *this,
        {
            {"particles held",
             {{"assets/scenes/Cap.json",
               scene(R"({"type": "ParticleEmitter", "maxParticles": 2000000000})")}},
             args,
             "Cap.json: object \"A\", field \"ParticleEmitter.maxParticles\": is 2000000000; "
             "from 0 to 10000"},
            {"particles thrown at once",
             {{"assets/scenes/Cap.json",
               scene(R"({"type": "ParticleEmitter", "burst": 2000000000})")}},
             args,
             "Cap.json: object \"A\", field \"ParticleEmitter.burst\": is 2000000000"},
            {"a terrain of 2000 x 2000 units with grass",
             {{"assets/scenes/Cap.json",
               scene(R"({"type": "Terrain", "size": [2000, 6, 2000], "grassDensity": 1.5})")}},
             args,
             "Cap.json: object \"A\", field \"Terrain.grassDensity\": asks for 6000000 grass "
             "clumps"},
            {"a terrain wider than the cap",
             {{"assets/scenes/Cap.json",
               scene(R"({"type": "Terrain", "grassDensity": 0, "size": [1e7, 6, 10]})")}},
             args,
             "Cap.json: object \"A\", field \"Terrain.size\": width and depth run from 0 to "
             "10000 units"},
            {"a mesh of too many vertices",
             {{"assets/scenes/Cap.json",
               scene(R"({"type": "MeshModel", "vertices": )" + list("[0,0,0]", 200001) + "}")}},
             args,
             "Cap.json: object \"A\", field \"MeshModel.vertices\": holds 200001 values; at "
             "most 200000"},
            {"a collider of too many triangle corners",
             {{"assets/scenes/Cap.json",
               scene(R"({"type": "MeshCollider", "triangles": )" + list("0", 600001) + "}")}},
             args,
             "field \"MeshCollider.triangles\": holds 600001 values; at most 600000"},
            {"an array past a million values",
             {{"assets/scenes/Cap.json",
               scene(R"({"type": "Terrain", "heights": )" + list("0", 1000001) + "}")}},
             args,
             "field \"Terrain.heights\": holds 1000001 values; at most 1000000"},
            {"copies of a template past the object cap",
             {{"assets/templates/Wide.json", wide}, {"assets/scenes/Cap.json", copies}},
             args,
             "field \"template\": the file builds more than 100000 objects"},
        });
}

// A huge word echoed back, wherever it stands: the error stays one short line that still says
// where and what.
TEST_F(BadInput, ErrorLinesStayShortForAHugeLine) {
    const std::string huge(1000000, 'x');
    // Like Refused, but with a single file and no fixed status.
    struct Case {
        const char* what;
        std::string file;  // under the test's folder
        std::string text;
        std::string args;
        std::string line;  // in the error
    };
    // The expected fragments end before the huge word or within its first few letters, since the
    // message may cut the word short anywhere after that.
    const Case cases[] = {
        {"an unknown command", "long.txt", huge + "\n", "--exec {dir}/long.txt",
         "long.txt:1: unknown command"},
        {"an unknown field", "set.txt", "set " + huge + " 1\n", "--exec {dir}/set.txt",
         "set.txt:1: unknown field"},
        {"an unknown scene", "scene.txt", "scene " + huge + "\n", "--exec {dir}/scene.txt",
         "scene.txt:1: unknown scene"},
        {"an expectation on huge text", "expect.txt", "expect scene == \"" + huge + "\"\n",
         "--exec {dir}/expect.txt", "expect.txt:1: expected scene == \"xxx"},
        {"a log expectation", "log.txt", "expect log \"" + huge + "\"\n", "--exec {dir}/log.txt",
         "log.txt:1: "},
        {"a huge template name in a scene", "assets/scenes/Big.json",
         R"({"objects": [{"name": "A", "template": ")" + huge + "\"}]}",
         "--assets {dir}/assets --scene Big --frames 1",
         "Big.json: object \"A\", field \"template\": unknown template"},
        {"a huge object name in a scene", "assets/scenes/Name.json",
         R"({"objects": [{"name": ")" + huge + R"(", "shown": 3}]})",
         "--assets {dir}/assets --scene Name --frames 1", "Name.json: object \"xxx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeAll(dir / c.file, c.text);
        RunResult r = run(c.args + " --prefs {dir}/prefs.json");
        // Any failure will do: the table mixes expectations that do not hold with input that
        // cannot be run, and this test is about the length of the message.
        EXPECT_NE(r.status, 0);
        // The word alone has 1,000,000 characters, so an error that echoed it whole would be a
        // thousand times over this limit.
        EXPECT_LT(r.err.size(), 1000u) << r.err.substr(0, 300);
        EXPECT_THAT(r.err, HasSubstr(c.line)) << r.err.substr(0, 300);
    }
}

// Every file the game reads from outside is read only when it is a regular file of a sane size.
// A FIFO would block the read for ever and a device such as /dev/zero grow memory without end; a
// folder or an oversize file is nobody's damaged file: each is refused with one line naming it,
// never read, never moved aside. The game's own files leave it running on defaults; what the
// command line asks to run stops it with status 2.
TEST_F(BadInput, FilesThatAreNoRegularFileOfASaneSizeAreRefusedUnreadAndLeftInPlace) {
    enum Kind { Fifo, Device, Folder, Oversize };
    // Each kind with the words the program must use for it. An oversize file's message goes on
    // with the limit, which differs by reader, so only its start is given.
    const std::pair<Kind, std::string> kinds[] = {
        {Fifo, "is a FIFO, not a regular file"},
        {Device, "is a device, not a regular file"},
        {Folder, "is a folder, not a file"},
        {Oversize, "is larger than "},
    };
    // One way into the program for a file: the path it is read from, the arguments that make the
    // program read it, and how the run must end. `oversize` is a size in bytes above what that
    // reader accepts.
    struct Reader {
        const char* what;
        std::string file;  // under the test's folder
        std::string args;
        int status;
        std::string line;  // the start of the one line about it
        std::uintmax_t oversize;
    };
    const std::string fixtures = " --assets " + std::string(WATTLE_FIXTURES_DIR);
    // Shifting by 20 turns mebibytes into bytes: 2u << 20 is 2,097,152. The settings and the
    // bindings are not named in any argument; they are found because they lie beside the
    // prefs.json that each run is given.
    const Reader readers[] = {
        {"the preferences", "prefs.json", "--frames 3", 0, "Preferences file {dir}/prefs.json ",
         2u << 20},
        {"the settings", "settings.json", "--frames 3", 0, "Settings file {dir}/settings.json ",
         2u << 20},
        {"the bindings", "bindings.json", "--frames 3", 0, "Bindings file {dir}/bindings.json ",
         2u << 20},
        {"a demo", "d.wdm", "--play {dir}/d.wdm" + fixtures, 2,
         "{dir}/d.wdm: cannot read the demo (it ", 300u << 20},
        {"a script", "s.txt", "--exec {dir}/s.txt", 2, "{dir}/s.txt: cannot read the script (it ",
         17u << 20},
        {"a scene", "assets/scenes/Odd.json", "--assets {dir}/assets --scene Odd --frames 3", 2,
         "{dir}/assets/scenes/Odd.json: ", 65u << 20},
    };
    // Expands "{dir}" in expected text the way run() does in arguments, so both sides name the
    // same path.
    auto here = [&](std::string text) {
        return std::regex_replace(text, std::regex("\\{dir\\}"), dir.string());
    };
    // Six readers times four kinds, less the pair skipped below, make 23 runs.
    for (const Reader& r : readers)
        for (auto& [kind, says] : kinds) {
            // A preference path that is a folder is refused by the command line itself (above).
            if (kind == Folder && r.file == "prefs.json")
                continue;
            SCOPED_TRACE(std::string(r.what) + " that " + says);
            // The folder is made anew for each pair because the last one left something at the
            // path, and neither mkfifo nor create_symlink replaces what exists.
            fs::remove_all(dir);
            fs::create_directories(dir / "assets/scenes");
            fs::path path = dir / r.file;
            switch (kind) {
                case Fifo:
                    // Nothing ever opens the other end, so a program that opened this for plain
                    // reading would hang until the time limit in run() ends it.
                    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
                    break;
                case Device:
                    // A link stands in for the device, since making a device node takes special
                    // rights. The program has to judge what the link leads to, not the link.
                    fs::create_symlink("/dev/zero", path);
                    break;
                case Folder:
                    fs::create_directories(path / "inside");
                    break;
                case Oversize:
                    // resize_file needs an existing file. The start is a valid empty object; the
                    // rest reads as zero bytes.
                    writeAll(path, "{}");
                    fs::resize_file(path, r.oversize);  // sparse: nothing written to disk
                    break;
            }
            // The local result is also called run and hides the member function, hence this->. For
            // the preferences reader the path given here is the odd file itself; for the others no
            // prefs.json exists.
            RunResult run = this->run(r.args + " --prefs {dir}/prefs.json");
            EXPECT_EQ(run.status, r.status) << run.err.substr(0, 500);
            EXPECT_THAT(run.err, HasSubstr(here(r.line)));
            EXPECT_THAT(run.err, HasSubstr(says));
            // Holds for the runs with status 0 as well: the game goes on for its three frames
            // without a second word about the file.
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1)
                << run.err.substr(0, 500);
            // ".damaged" is the ending a preferences file gets when it is set aside for holding no
            // JSON object.
            EXPECT_FALSE(fs::exists(path.string() + ".damaged")) << "nothing is moved aside";
            struct stat st {};
            // lstat looks at the link itself. stat would follow it and describe /dev/zero, which
            // says nothing about whether the link is still in place.
            ASSERT_EQ(::lstat(path.c_str(), &st), 0) << "left where it was";
            // Comparing both sides, rather than testing one type, also proves that the path did
            // not become one of the other kinds; for an oversize file all three must be false.
            EXPECT_EQ(kind == Fifo, S_ISFIFO(st.st_mode));
            EXPECT_EQ(kind == Device, S_ISLNK(st.st_mode));
            EXPECT_EQ(kind == Folder, S_ISDIR(st.st_mode));
            if (kind == Oversize) {
                // A save on the way out would have replaced the file with a much smaller one.
                EXPECT_EQ(fs::file_size(path), r.oversize) << "never saved over";
            }
        }
}

// The pair left out of the table above. A FIFO at the preferences path lets the game run on
// defaults with status 0, but a folder there is refused as a bad option, with status 2. The file
// inside shows whether the folder was moved or emptied.
TEST_F(BadInput, APreferencesPathThatIsAFolderIsRefusedAndLeftInPlace) {
    writeAll(dir / "prefs/keep.txt", "mine");
    RunResult r = run("--frames 3 --prefs {dir}/prefs");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_THAT(
        r.err, HasSubstr("--prefs: Path " + (dir / "prefs").string() + " is a folder, not a file"));
    EXPECT_EQ(readAll(dir / "prefs/keep.txt"), "mine") << "nothing in the way was moved";
}

TEST_F(BadInput, DamagedOrEditedDemosAreRefusedWithTheFileAndLine) {
    const std::string good = recordDemo();
    ASSERT_FALSE(good.empty());
    std::string lastLine = good.substr(good.rfind('\n', good.size() - 2) + 1);
    std::smatch end;
    ASSERT_TRUE(std::regex_search(lastLine, end, std::regex("\"end\":(\\d+)"))) << lastLine;
    const int frames = std::stoi(end[1]);
    std::smatch state;
    ASSERT_TRUE(std::regex_search(lastLine, state, std::regex("\"state\":\"([0-9a-f]+)\"")));
    struct Case {
        const char* what;
        std::string text;
        int status;
        std::string line;
    };
    const Case cases[] = {
        {"cut short before its end line", good.substr(0, good.size() - lastLine.size()), 2,
         "cut short?"},
        {"cut in the middle of a line", good.substr(0, good.size() - lastLine.size() / 2), 2,
         "damaged demo: not a frame record"},
        {"a frame added by hand", replaceOnce(good, lastLine, "{\"dt\":0.016666668}\n" + lastLine),
         2,
         "the end line counts " + std::to_string(frames) + " frames but the file holds " +
             std::to_string(frames + 1)},
        {"a frame time out of range", replaceOnce(good, "\"dt\":0.01666666753590107", "\"dt\":-3"),
         2, "a frame needs \"dt\""},
        {"another end state", replaceOnce(good, state[1].str(), "0123456789abcdef"), 1,
         "another state than the recording"},
        {"binary garbage", std::string("WATTLE-DEMO 1\n\x00\xff\x10{", 18), 2,
         "damaged demo header"},
        {"one frame of more values than a frame may hold",
         replaceOnce(good, lastLine,
                     "{\"dt\":0.016666668,\"in\":[" + manyEvents(30000) + "]}\n" + lastLine),
         2, "damaged demo: the line holds more than 100000 values; not read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeAll(dir / "bad.wdm", c.text);
        RunResult r = run("--assets " + std::string(WATTLE_FIXTURES_DIR) +
                          " --play {dir}/bad.wdm --prefs {dir}/prefs.json");
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_THAT(r.err, HasSubstr("bad.wdm"));
        EXPECT_THAT(r.err, HasSubstr(c.line));
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

// The game goes on with every preference file. Out-of-range values that are whole 32-bit numbers
// are clamped to what the game can use; a key holding anything else is skipped with one line
// naming it (thousands of them with one line for the rest) and written back as it was, so
// nothing is lost; only a file that is no JSON object at all is set aside whole.
TEST_F(BadInput, PreferenceFilesWithOddValuesNeverStopTheGame) {
    enum class Outcome { Clamped, KeySkipped, OneSummary, SetAside };
    struct Case {
        const char* what;
        std::string stored;
        std::string expects;  // console expectations after the load
        Outcome outcome;
        std::string oddKey;  // KeySkipped: the key named, and its text kept in the saved file
    };
    const Case cases[] = {
        {"a huge quality and a negative high score",
         R"({"GraphicsQuality": 99, "HighScore": -5, "InvertY": 2147483647})",
         "expect GraphicsQuality == 5\nexpect HighScore == 0\nexpect InvertY == 2147483647\n",
         Outcome::Clamped, ""},
        {"50,000 odd keys", manyOddKeys(50000), "expect HighScore == 5000\n", Outcome::OneSummary,
         "k49999"},
        {"a value that is text", R"({"HighScore": "lots", "GraphicsQuality": 1})",
         "expect HighScore == 5000\nexpect GraphicsQuality == 1\n", Outcome::KeySkipped,
         "HighScore"},
        {"a value beyond 32 bits", R"({"HighScore": 99999999999, "InvertY": 1})",
         "expect HighScore == 5000\nexpect InvertY == 1\n", Outcome::KeySkipped, "HighScore"},
        {"a fraction", R"({"AimAssist": 0.5})", "expect AimAssist == 1\n", Outcome::KeySkipped,
         "AimAssist"},
        {"a value beyond the range of a double", R"({"HighScore": 1e400})",
         "expect HighScore == 5000\n", Outcome::SetAside, ""},
        {"binary garbage", std::string("\x00\x01\xff{\"HighScore\"", 15),
         "expect HighScore == 5000\n", Outcome::SetAside, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(dir / "prefs.json.damaged");
        writeAll(dir / "prefs.json", c.stored);
        writeAll(dir / "s.txt", "call GlobalVars.Load\n" + c.expects + "call GlobalVars.Save\n");
        RunResult r = run("--scene Title --exec {dir}/s.txt --prefs {dir}/prefs.json");
        EXPECT_EQ(r.status, 0) << r.err;
        std::string saved = readAll(dir / "prefs.json");
        switch (c.outcome) {
            case Outcome::Clamped:
                EXPECT_THAT(r.err, ::testing::Not(HasSubstr("Preferences file")));
                EXPECT_THAT(saved, HasSubstr("\"GraphicsQuality\": 5"));
                EXPECT_THAT(saved, HasSubstr("\"HighScore\": 0"));
                break;
            case Outcome::OneSummary:
                EXPECT_LT(std::count(r.err.begin(), r.err.end(), '\n'), 10) << r.err.substr(0, 500);
                EXPECT_THAT(r.err, HasSubstr("more keys hold no 32-bit integer; skipped"));
                EXPECT_THAT(saved, HasSubstr("\"" + c.oddKey + "\"")) << "nothing is lost";
                break;
            case Outcome::KeySkipped:
                EXPECT_THAT(r.err, HasSubstr("\"" + c.oddKey + "\" holds"));
                EXPECT_FALSE(fs::exists(dir / "prefs.json.damaged"));
                EXPECT_THAT(saved, HasSubstr("\"" + c.oddKey + "\"")) << "nothing is lost";
                break;
            case Outcome::SetAside:
                EXPECT_THAT(r.err, HasSubstr("kept as " + (dir / "prefs.json.damaged").string()));
                EXPECT_EQ(readAll(dir / "prefs.json.damaged"), c.stored) << "nothing is lost";
                break;
        }
    }
}

// Counters driven to the 32-bit limits through the console: the score saturates; the console
// refuses values that do not fit.
TEST_F(BadInput, CountersAtTheirLimits) {
    struct Case {
        const char* what;
        std::string script;
        int status;
        std::string line;  // in the error output; empty for none
    };
    // The first score is 647 below the largest 32-bit value, 2147483647. Setting Turkeys to 0
    // brings on the level bonus, and the sum has to stop at that value, for the high score as
    // well. The other two numbers are one step outside the range at either end, and the console
    // refuses them by name.
    const Case cases[] = {
        {"a level bonus on a score near the limit",
         "set Score 2147483000\nset Turkeys 0\nframes 3\nexpect Score == 2147483647\n"
         "expect HighScore == 2147483647\n",
         0, ""},
        {"a score one past the limit", "set Score 2147483648\n", 2,
         "Score takes a whole number, not 2147483648"},
        {"a level one below the limit", "set Level -2147483649\n", 2,
         "Level takes a whole number, not -2147483649"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeAll(dir / "s.txt", c.script);
        RunResult r = run("--scene Level1 --exec {dir}/s.txt --prefs {dir}/prefs.json");
        // The expectations stand in the script itself, so status 0 also means that each of them
        // held.
        EXPECT_EQ(r.status, c.status) << r.err;
        if (!c.line.empty()) {
            EXPECT_THAT(r.err, HasSubstr(c.line));
        }
    }
}

// The level controller's own counting at the limits: a death takes Lives below its lower limit
// and the next level takes Level past its upper one, both with signed overflow.
TEST_F(BadInput, LevelControllerCountersAtTheirLimits) {
    // In the first script a death at the lowest possible Lives must still lead to the title scene
    // within three seconds. In the second, Level already has the largest value and has to keep it
    // when the next level is loaded.
    const std::string scripts[] = {
        "set Lives -2147483648\nset PlayerHealth 0\nseconds 3\nexpect scene == \"Title\"\n",
        "set Level 2147483647\ncall GameController.LoadNextLevel\nframes 2\n"
        "expect Level == 2147483647\n",
    };
    for (const std::string& script : scripts) {
        writeAll(dir / "s.txt", script);
        RunResult r = run("--scene Level1 --exec {dir}/s.txt --prefs {dir}/prefs.json");
        // A failed expectation or a crash both give another status, so the script is printed to
        // tell which of the two it was.
        EXPECT_EQ(r.status, 0) << script << r.err;
    }
}

}  // namespace
}  // namespace wattle::test

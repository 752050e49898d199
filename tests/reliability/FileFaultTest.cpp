// Paths that loop, run too long or lead nowhere, outputs aimed at the game's own files, and a
// lock or a log that is not what it should be: each gets one clear line, never an abort, and
// nothing of the player's is lost or written through.
#include <gmock/gmock.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/app/WindowedBackend.h"
#include "platform/files/Files.h"
#include "support/TempDir.h"

namespace wattle::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

void write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A Unix socket bound at `path`, left there when the descriptor closes.
void makeSocket(const fs::path& path) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

bool isFifo(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

class FileFaults : public ::testing::Test {
protected:
    FileFaults() { prefs = dir / "prefs.json"; }
    ~FileFaults() override { setOwnFilesBeside(""); }
    struct Run {
        int status;
        std::string err;
    };
    // The game with `args`, its status (-1 when it was killed, as by an abort or the timeout)
    // and its stderr.
    Run game(const std::string& args, const std::string& env = "") {
        std::string cmd = env + " timeout 60 " + std::string(WATTLE_BINARY) + " " + args + " 2>" +
                          (dir / "err.txt").string() + " >" + (dir / "out.txt").string();
        int raw = std::system(cmd.c_str());
        std::string err = slurp(dir / "err.txt") + slurp(dir / "out.txt");
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, err};
    }
    std::string script(const std::string& text) {
        write(dir / "s.txt", text);
        return " --exec " + (dir / "s.txt").string();
    }
    // A copy of the repository's assets to break.
    fs::path assets() {
        fs::path a = dir / "assets";
        fs::copy(WATTLE_ASSETS_DIR, a, fs::copy_options::recursive);
        return a;
    }
    TempDir temp_{"wattle-faults"};
    fs::path dir = temp_.path();
    fs::path prefs;
};

// Each path the game reads, as a loop, a name too long for the system and a link to nothing:
// the game and the checker end with a status of their own and a line, never an abort.
TEST_F(FileFaults, PathsThatLoopOrRunTooLongNeverAbort) {
    const fs::path a = assets();
    const std::string longPath = dir.string() + "/" + std::string(5000, 'x');
    const std::string base = " --headless --frames 3 --prefs " + prefs.string();
    struct Case {
        const char* what;
        std::function<void()> plant;
        std::string args;
        int playStatus;  // -2: any status but an abort's
        const char* line;
    };
    const Case cases[] = {
        {"order.json loops",
         [&] {
             fs::remove(a / "scenes" / "order.json");
             fs::create_symlink("order.json", a / "scenes" / "order.json");
         },
         "--assets " + a.string() + base, 0, "is a symbolic link that loops"},
        {"--assets loops", [&] { fs::create_symlink("loop", dir / "loop"); },
         "--assets " + (dir / "loop").string() + base, 2, "no scenes to start with"},
        {"--assets too long", [] {}, "--assets " + longPath + base, 2, "File name too long"},
        {"--assets leads nowhere", [&] { fs::create_symlink("nowhere", dir / "dangling"); },
         "--assets " + (dir / "dangling").string() + base, 2, "no scenes to start with"},
        {"--prefs loops", [&] { fs::create_symlink("p.json", dir / "p.json"); },
         "--headless --frames 3 --prefs " + (dir / "p.json").string(), 0,
         "is a symbolic link that loops"},
        {"--prefs too long", [] {}, "--headless --frames 3 --prefs " + longPath + ".json", -2,
         "File name too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.plant();
        Run r = game(c.args);
        if (c.playStatus == -2)
            EXPECT_GE(r.status, 0) << r.err;
        else
            EXPECT_EQ(r.status, c.playStatus) << r.err;
        EXPECT_THAT(r.err, HasSubstr(c.line));
    }
    // The checker: a loop at order.json, a scene and a template is a fault each, named.
    fs::create_symlink("s.json", a / "scenes" / "s.json");
    fs::create_symlink("t.json", a / "templates" / "t.json");
    Run check = game("--check-content --assets " + a.string());
    EXPECT_EQ(check.status, 1) << check.err;
    for (const char* line : {"scenes/order.json: is a symbolic link that loops",
                             "scenes/s.json: is a symbolic link that loops",
                             "templates/t.json: is a symbolic link that loops"})
        EXPECT_THAT(check.err, HasSubstr(line));
    for (const std::string& bad : {(dir / "loop").string(), longPath}) {
        Run r = game("--check-content --assets " + bad);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_THAT(r.err, HasSubstr("not an assets folder"));
    }
}

TEST_F(FileFaults, TheCheckerCannotRunOnEmptyFoldersAndNamesACurveThatIsNoFile) {
    fs::create_directories(dir / "empty" / "scenes");
    fs::create_directories(dir / "empty" / "templates");
    Run r = game("--check-content --assets " + (dir / "empty").string());
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_THAT(r.err, HasSubstr("no scene or template files to check"));

    const fs::path a = assets();
    fs::remove(a / "curve.json");
    ASSERT_EQ(::mkfifo((a / "curve.json").c_str(), 0644), 0);
    r = game("--check-content --assets " + a.string());
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_THAT(r.err, HasSubstr("curve.json: is a FIFO, not a regular file"));
    fs::remove(a / "curve.json");
    fs::create_directory(a / "curve.json");
    r = game("--check-content --assets " + a.string());
    EXPECT_THAT(r.err, HasSubstr("curve.json: is a folder, not a file"));
    EXPECT_THAT(r.err, Not(HasSubstr("missing")));
}

// Every output option pointed at each of the game's own files, a FIFO and a link to nothing:
// the own files and the FIFO are refused with a line and left as they were; the link is
// replaced by the file, and nothing appears where it led.
TEST_F(FileFaults, OutputsAreNeverWrittenOverTheGamesOwnFilesOrThroughALink) {
    const std::string kept = "{}\n";
    const std::string own[] = {"prefs.json",   "settings.json",  "bindings.json",
                               "programs.bin", "prefs.json.log", "prefs.json.lock"};
    const std::string common = " --prefs " + prefs.string();
    struct Output {
        const char* what;
        std::function<std::string(const fs::path&)> args;
    };
    const Output outputs[] = {
        {"--record",
         [&](const fs::path& p) { return "--headless --frames 3 --record " + p.string(); }},
        // Refused before a window is asked for, so no display is needed.
        {"--screenshot-after",
         [&](const fs::path& p) { return "--frames 3 --screenshot-after 0 " + p.string(); }},
        {"--render-sound",
         [&](const fs::path& p) { return "--render-sound AK74Shot " + p.string(); }},
        {"dump",
         [&](const fs::path& p) {
             return "--headless" + script("dump " + p.string() + "\nquit\n");
         }},
    };
    for (const Output& o : outputs) {
        for (const std::string& name : own) {
            SCOPED_TRACE(std::string(o.what) + " at " + name);
            write(dir / name, kept);
            Run r = game(o.args(dir / name) + common);
            EXPECT_NE(r.status, 0) << r.err;
            EXPECT_THAT(r.err, HasSubstr("is one of the game's own files beside the preferences"));
            // A run that got going kept its last log as PREFS.log.1, as every run does.
            EXPECT_TRUE(slurp(dir / name) == kept || slurp(dir / (name + ".1")) == kept);
            for (const auto& e : fs::directory_iterator(dir))
                if (e.path().filename() != "s.txt" && e.path().filename() != "err.txt" &&
                    e.path().filename() != "out.txt")
                    fs::remove(e.path());
        }
        SCOPED_TRACE(std::string(o.what) + " at a FIFO");
        ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
        Run r = game(o.args(dir / "fifo") + common);
        EXPECT_NE(r.status, 0) << r.err;
        EXPECT_THAT(r.err, HasSubstr("is not a regular file (a FIFO)"));
        EXPECT_TRUE(isFifo(dir / "fifo"));
        fs::remove(dir / "fifo");
    }
    // Through a link to nothing: a demo, a sound and a dump (a screenshot needs a window).
    for (std::size_t i : {0u, 2u, 3u}) {
        SCOPED_TRACE(std::string(outputs[i].what) + " at a link to nothing");
        fs::create_symlink(dir / "planted", dir / "link");
        Run r = game(outputs[i].args(dir / "link") + common);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_FALSE(fs::exists(dir / "planted"));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "link")));
        fs::remove(dir / "link");
    }
}

// An output path too long for the system, or a link that loops: one line and no abort for the
// first; the second is replaced by the file, as any link is.
TEST_F(FileFaults, OutputsAtPathsTooLongOrLoopingNeverAbort) {
    const std::string longPath = dir.string() + "/" + std::string(5000, 'x');
    const std::string common = " --prefs " + prefs.string();
    const std::pair<const char*, std::function<std::string(const std::string&)>> outputs[] = {
        {"--record", [](const std::string& p) { return "--headless --frames 3 --record " + p; }},
        {"--render-sound", [](const std::string& p) { return "--render-sound AK74Shot " + p; }},
        {"dump",
         [&](const std::string& p) { return "--headless" + script("dump " + p + "\nquit\n"); }},
    };
    for (const auto& [what, args] : outputs) {
        SCOPED_TRACE(what);
        Run r = game(args(longPath) + common);
        EXPECT_GT(r.status, 0) << r.err;
        EXPECT_THAT(r.err, HasSubstr("File name too long"));
        fs::create_symlink("loop", dir / "loop");
        r = game(args((dir / "loop").string()) + common);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "loop")));
        fs::remove(dir / "loop");
    }
}

// F12's folder: $XDG_PICTURES_DIR, else ~/Pictures, else the folder of the preferences the game
// runs on; one that loops or is too long to name is passed over, never an abort.
TEST_F(FileFaults, ScreenshotsFallBackToTheFolderOfThePreferences) {
    auto env = [](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    const std::string saved[] = {env("XDG_PICTURES_DIR"), env("HOME")};
    fs::create_symlink("loop", dir / "loop");
    fs::create_directories(dir / "home" / "Pictures");
    setOwnFilesBeside((dir / "mine" / "a.json").string());
    const struct {
        std::string xdg, home, folder;
    } cases[] = {
        {(dir / "loop").string(), dir.string() + "/" + std::string(5000, 'h'),
         (dir / "mine").string()},
        {dir.string() + "/" + std::string(5000, 'p'), (dir / "loop").string(),
         (dir / "mine").string()},
        {(dir / "loop").string(), (dir / "home").string(), (dir / "home" / "Pictures").string()},
        {dir.string(), (dir / "loop").string(), dir.string()},
    };
    for (const auto& c : cases) {
        ::setenv("XDG_PICTURES_DIR", c.xdg.c_str(), 1);
        ::setenv("HOME", c.home.c_str(), 1);
        EXPECT_EQ(WindowedBackend::picturesFolder(), c.folder) << c.xdg.substr(0, 80);
    }
    ::setenv("XDG_PICTURES_DIR", saved[0].c_str(), 1);
    ::setenv("HOME", saved[1].c_str(), 1);
    if (saved[0].empty())
        ::unsetenv("XDG_PICTURES_DIR");
}

// A demo is written whole or not at all: a recording that never finishes leaves what was there.
TEST_F(FileFaults, AnUnfinishedOutputLeavesWhatWasThere) {
    write(dir / "old.demo", "the last demo");
    {
        SafeFileWriter writer;
        std::string error;
        ASSERT_TRUE(writer.open((dir / "old.demo").string(), SafeFileWriter::Kind::Output, error));
        ASSERT_TRUE(writer.write("WATTLE-DEMO 1\n"));
    }  // dropped, as a run that ends without finishing it
    EXPECT_EQ(slurp(dir / "old.demo"), "the last demo");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// The lock at PREFS.lock as a link, a FIFO and a folder: it cannot be taken, so nothing is saved,
// with one line; the thing planted there is left alone.
TEST_F(FileFaults, ALockThatCannotBeTakenTurnsSavingOff) {
    const std::string lock = prefs.string() + ".lock";
    const std::string save = script("set HighScore 9000\ncall GlobalVars.Save\nquit\n");
    struct Case {
        const char* what;
        std::function<void()> plant;
        const char* line;
    };
    const Case cases[] = {
        {"link", [&] { fs::create_symlink(dir / "elsewhere", lock); },
         "is a symbolic link, not the game's lock file"},
        {"FIFO", [&] { ::mkfifo(lock.c_str(), 0644); }, "is not a regular file"},
        {"folder", [&] { fs::create_directory(lock); }, "cannot be opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(prefs, "{\"HighScore\": 7}\n");
        c.plant();
        Run r = game("--headless --prefs " + prefs.string() + save);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_THAT(r.err, HasSubstr("Saving is off: " + lock + " "));
        EXPECT_THAT(r.err, HasSubstr(c.line));
        EXPECT_EQ(slurp(prefs), "{\"HighScore\": 7}\n");
        EXPECT_FALSE(fs::exists(dir / "elsewhere"));
        fs::remove_all(lock);
    }
}

// A FIFO, a link or a folder at PREFS.log, for the first copy (which rotates the log) and a
// second one (which appends): the game runs, logging to the terminal only, and leaves it there.
TEST_F(FileFaults, ALogThatIsNoFileIsLeftAloneAndTheTerminalGetsTheLines) {
    const std::string log = prefs.string() + ".log";
    const std::string quit = script("quit\n");
    struct Case {
        const char* what;
        std::function<void()> plant;
        std::function<bool()> stillThere;
    };
    const Case cases[] = {
        {"FIFO", [&] { ::mkfifo(log.c_str(), 0644); }, [&] { return isFifo(log); }},
        {"link", [&] { fs::create_symlink(dir / "elsewhere", log); },
         [&] { return fs::is_symlink(log) && !fs::exists(dir / "elsewhere"); }},
        {"folder", [&] { fs::create_directory(log); }, [&] { return fs::is_directory(log); }},
    };
    for (bool second : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (second ? ", a second copy" : ", the first copy"));
            c.plant();
            std::string why;
            if (second) {
                ASSERT_TRUE(lockDataFolder(prefs.string(), why)) << why;
            }
            Run r = game("--headless --prefs " + prefs.string() + quit);
            unlockDataFolder();
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_THAT(r.err, HasSubstr("Log file " + log + " is not a regular file"));
            EXPECT_TRUE(c.stillThere());
            EXPECT_FALSE(fs::exists(log + ".1")) << "never rotated aside";
            fs::remove_all(log);
        }
    }
}

// A socket where a file of the player's belongs is refused like a FIFO: not moved aside as
// damaged, not replaced, and the run saves nothing over it.
TEST_F(FileFaults, ASocketAtAFileOfThePlayersIsRefusedAndLeftAlone) {
    const std::string save = script("set HighScore 9000\ncall GlobalVars.Save\nquit\n");
    for (const char* name : {"prefs.json", "settings.json", "bindings.json"}) {
        SCOPED_TRACE(name);
        const fs::path at = dir / name;
        makeSocket(at);
        Run r = game("--headless --prefs " + prefs.string() + save);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_THAT(r.err, HasSubstr(at.string() + " is a socket, not a regular file"));
        struct stat st {};
        ASSERT_EQ(::lstat(at.c_str(), &st), 0);
        EXPECT_TRUE(S_ISSOCK(st.st_mode));
        EXPECT_FALSE(fs::exists(at.string() + ".damaged"));
        fs::remove(at);
        fs::remove(dir / "prefs.json");
    }
}

// Two preference files in one folder keep bindings and settings of their own; the default name
// keeps the names it always had.
TEST_F(FileFaults, FilesBesideThePreferencesAreNamedAfterThem) {
    const struct {
        const char* prefs;
        const char* settings;
        const char* bindings;
    } cases[] = {
        {"d/prefs.json", "d/settings.json", "d/bindings.json"},
        {"d/a.json", "d/a.settings.json", "d/a.bindings.json"},
        {"d/b.json", "d/b.settings.json", "d/b.bindings.json"},
        {"b.json", "b.settings.json", "b.bindings.json"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fileBesidePrefs(c.prefs, "settings"), c.settings);
        EXPECT_EQ(fileBesidePrefs(c.prefs, "bindings"), c.bindings);
    }
}

}  // namespace
}  // namespace wattle::test

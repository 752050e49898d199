#include <CLI/CLI.hpp>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/app/App.h"
#include "engine/app/OptionChecks.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Log.h"
#include "engine/core/PrefStore.h"
#include "game/content/ContentCheck.h"
#include "platform/AppVersion.h"
#include "platform/FrameLoop.h"
#include "platform/files/Files.h"

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Two malloc arenas, not eight a core: the game's threads (the world's step, the navigation
    // bake, the driver's) otherwise each keep an arena of their own, whose freed room no other
    // thread reuses, and the window's peak memory grows by it.
    mallopt(M_ARENA_MAX, 2);
#endif
    wattle::AppOptions options;
    std::string timedemo;
    CLI::App cli{"Wattle: a first-person shooter with turkeys"};
    cli.set_version_flag("--version", std::string("Wattle ") + wattle::appVersion(),
                         "Print the version and exit");
    cli.add_flag("--headless", options.headless, "Run without window or sound");
    bool verbose = false;
    cli.add_flag("--verbose", verbose,
                 "On a terminal, print every log line, not only warnings and errors (the log "
                 "file always gets them all)");
    cli.add_option("--scene", options.scene, "Start in this scene instead of the first");
    auto* frames = cli.add_option("--frames", options.frames, "Stop after this many frames")
                       ->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", options.seed, "Seed of the random generator (default 1)");
    cli.add_option("--prefs", options.prefs, "Preferences file (default: the user's data folder)")
        ->check(wattle::notAFolder());
    cli.add_option("--frame-delta", options.frameDelta,
                   "Fixed frame delta in seconds (default 1/60)")
        ->check(wattle::finiteNumber())
        ->check(CLI::Range(0.0001f, 1.0f));
    cli.add_option("--assets", options.assets, "Assets folder (default: the built-in one)");
    bool checkContent = false;
    auto* check = cli.add_flag("--check-content", checkContent,
                               "Check every scene and template under the assets, print one line "
                               "per fault, then stop (0 clean, 1 faults, 2 cannot run)");
    std::vector<std::string> render;
    cli.add_option("--render-sound", render,
                   "Synthesise the clip NAME into the WAV file FILE, then stop")
        ->expected(2)
        ->type_name("NAME FILE");
    auto* exec = cli.add_option("--exec", options.exec,
                                "Run the console commands of FILE after the first frame (or "
                                "after the demo played back)");
    auto* record =
        cli.add_option("--record", options.record, "Record the session's input into a demo FILE");
    auto* play = cli.add_option("--play", options.play, "Play a demo FILE back frame for frame");
    auto* timed = cli.add_option("--timedemo", timedemo,
                                 "Play a demo FILE back as fast as it can, then print frames, "
                                 "seconds, frames per second, median and 99th-percentile frame "
                                 "time");
    cli.add_option("--width", options.width, "Window width (default 1280)")
        ->check(CLI::Range(64, 16384));
    cli.add_option("--height", options.height, "Window height (default 720)")
        ->check(CLI::Range(64, 16384));
    auto* full = cli.add_flag("--fullscreen", options.fullscreen, "Start full screen");
    bool windowedFlag = false;
    cli.add_flag("--windowed", windowedFlag, "Start in a window (the default)")->excludes(full);
    cli.add_option("--quality", options.quality,
                   "Graphics quality level for the whole run (0 to 5); the saved one is kept")
        ->check(CLI::Range(0, 5));
    std::vector<std::string> shot;
    cli.add_option("--screenshot-after", shot,
                   "SECONDS FILE: after this much frame time save a PNG of the frame, then quit "
                   "(a script runs on to its end)")
        ->expected(2);
    auto* bot = cli.add_flag("--bot", options.bot,
                             "The game plays itself; headless, it prints a line per level and "
                             "the totals");
    cli.add_option("--levels", options.botLevels, "With --bot: stop after this many levels")
        ->check(CLI::PositiveNumber)
        ->needs(bot);
    check->excludes(bot)->excludes(exec)->excludes(play)->excludes(timed)->excludes(record);
    bot->excludes(exec)->excludes(play)->excludes(timed)->excludes(record);
    frames->excludes(exec)->excludes(play)->excludes(timed);
    record->excludes(play)->excludes(timed);
    play->excludes(timed);
    // Bad options get one error line, like every other bad input.
    cli.failure_message(
        [](const CLI::App*, const CLI::Error& e) { return std::string(e.what()) + "\n"; });
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int status = cli.exit(e);
        return status == 0 ? 0 : wattle::kExitBadInput;
    }
    // A player at a terminal sees what went wrong, not the game's running commentary; a pipe or
    // a file (tests, scripts) gets every line as before.
    wattle::Log::setStderrWarningsOnly(!verbose && wattle::standardErrorIsTerminal());
    if (checkContent) {
        std::filesystem::path assets = options.assets.empty() ? WATTLE_ASSETS_DIR : options.assets;
        return wattle::checkContent(assets, std::cout);
    }
    if (!render.empty()) {
        std::filesystem::path assets = options.assets.empty() ? WATTLE_ASSETS_DIR : options.assets;
        wattle::setOwnFilesBeside(options.prefs.empty() ? wattle::PrefStore::defaultPath()
                                                        : options.prefs);
        return wattle::renderSoundFile(assets / "sounds", render[0], render[1]);
    }
    if (!shot.empty()) {
        // The whole text is the number: "5abc" is no number of seconds.
        try {
            std::size_t used = 0;
            options.screenshotAfter = std::stof(shot[0], &used);
            if (used != shot[0].size())
                options.screenshotAfter = -1;
        } catch (const std::exception&) {
            options.screenshotAfter = -1;
        }
        // As the console's waits: at most a day, so infinity or 1e30 never reads as "never".
        constexpr float kMostSeconds = 86400;
        if (!(options.screenshotAfter >= 0 && options.screenshotAfter <= kMostSeconds)) {
            std::cerr << "--screenshot-after: \"" << shot[0].substr(0, 60)
                      << "\" is not a number of seconds from 0 to 86400 (a day)\n";
            return wattle::kExitBadInput;
        }
        options.screenshotFile = shot[1];
    }
    if (!timedemo.empty()) {
        options.play = timedemo;
        options.timedemo = true;
    }
    // Scripts and timed playbacks run on the fixed frame delta, rendering as fast as they can.
    options.fixedDelta = !options.exec.empty() || options.timedemo;
    // On the heap: in a browser, run() leaves by unwinding the stack while its frame loop goes
    // on using the app.
    auto* app = new wattle::App(options);
    const int status = app->run();
    delete app;
    return status;
}

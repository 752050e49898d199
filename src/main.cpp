#include <CLI/CLI.hpp>
#include <cstdio>

#include "engine/app/App.h"

int main(int argc, char** argv) {
    wattle::AppOptions options;
    CLI::App cli{"Wattle: a first-person shooter with turkeys"};
    cli.add_flag("--headless", options.headless, "Run without window or sound");
    cli.add_option("--scene", options.scene, "Start in this scene instead of the first");
    cli.add_option("--frames", options.frames, "Stop after this many frames");
    cli.add_option("--seed", options.seed, "Seed of the random generator (default 1)");
    cli.add_option("--prefs", options.prefs, "Preferences file (default: the user's data folder)");
    cli.add_option("--frame-delta", options.frameDelta,
                   "Fixed frame delta in seconds (default 1/60)")
        ->check(CLI::Range(0.0001f, 1.0f));
    cli.add_option("--assets", options.assets, "Assets folder (default: the built-in one)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0)
            return cli.exit(e);  // --help
        std::fprintf(stderr, "%s\n", e.what());
        return wattle::kExitBadInput;
    }
    wattle::App app(options);
    return app.run();
}

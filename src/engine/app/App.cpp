#include "engine/app/App.h"
#include "engine/app/FrameWorker.h"
#include "engine/app/InterfaceLayer.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <utility>
#include <vector>

#include "engine/app/Demo.h"
#include "engine/app/DemoPlayback.h"
#include "engine/app/FrameDriver.h"
#include "engine/app/Screenshot.h"
#include "engine/app/ScriptRunner.h"
#include "engine/app/StartHooks.h"
#include "engine/app/WindowedBackend.h"
#include "engine/app/WorldOnPage.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/PrefStore.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/core/TextFile.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/ActionInput.h"
#include "engine/input/InputDevices.h"
#include "engine/render/GraphicsQuality.h"
#include "platform/AppExit.h"
#include "platform/AssetLocation.h"
#include "platform/FrameLoop.h"
#include "platform/files/Files.h"

namespace wattle {

namespace fs = std::filesystem;

namespace {
// The shader programs kept between runs, beside the preferences: programs.bin beside
// prefs.json, NAME.programs.bin beside another NAME.json.
std::string programCacheBeside(const std::string& prefs) {
    fs::path p(prefs);
    if (p.filename() == "prefs.json")
        return (p.parent_path() / "programs.bin").string();
    return (p.parent_path() / (p.stem().string() + ".programs.bin")).string();
}
}  // namespace

App::App(AppOptions options, std::ostream& out) : options_(std::move(options)), out_(out) {}

App::~App() {
    // However the run ends, a recording gets its end line.
    if (recorder_)
        if (Result<> finished = recorder_->finish(); !finished)
            Log::warning(finished.error());
    recorder_.reset();
    exposeWorldToPage(nullptr);
    driver_.reset();     // before the world: a driver puts back what it borrowed
    interface_.reset();  // its GL objects go before the context does
    console_.reset();
    world_.reset();
    backend_.reset();
}

bool App::start() {
    // The console's log expectations see every line from here on.
    console_ = std::make_unique<Console>(*this, out_);
    std::string prefs = options_.prefs.empty() ? PrefStore::defaultPath() : options_.prefs;
    if (!checkStartOptions(prefs))
        return false;
    if (!openLog(prefs))
        return false;
    std::optional<std::string> startPrefs = openPrefs(prefs);
    if (!openBackend(prefs))
        return false;
    std::string assets = makeWorld();
    if (window_)
        connectWindow(assets);
    makeDriver();
    std::string scene = options_.scene.empty() ? world_->scenes().firstScene() : options_.scene;
    if (scene.empty())
        return failStart(assets + "/scenes: no scenes to start with");
    return checkScript() && startRecording(scene, startPrefs) && loadFirstScene(scene);
}

bool App::failStart(const std::string& line) {
    Log::warning(line);
    exitStatus_ = kExitBadInput;
    return false;
}

bool App::checkStartOptions(const std::string& prefs) {
    if (std::error_code dirError; fs::is_directory(prefs, dirError))
        return failStart("Preferences file " + prefs + " is a folder, not a file");
    if (!std::isfinite(options_.frameDelta) || options_.frameDelta <= 0)
        return failStart("the frame delta must be a finite number of seconds above 0");
    return true;
}

bool App::openLog(const std::string& prefs) {
    // The log file lives beside the preferences, in the user's data folder.
    fs::path logPath = fs::path(prefs).parent_path() / "wattle.log";
    if (!options_.prefs.empty())
        logPath = fs::path(prefs + ".log");
    std::error_code ec;
    if (logPath.has_parent_path())
        fs::create_directories(logPath.parent_path(), ec);
    // What the run is to write is refused before it starts, not after it played.
    setOwnFilesBeside(prefs);
    if (!options_.record.empty())
        if (std::string why = outputRefusal(options_.record); !why.empty())
            return failStart("--record: " + options_.record + " " + why);
    if (!options_.screenshotFile.empty())
        if (std::string why = outputRefusal(options_.screenshotFile); !why.empty())
            return failStart("--screenshot-after: " + options_.screenshotFile + " " + why);
    // One copy of the game saves into a data folder at a time; a second runs with saving off.
    std::string lockWhy;
    bool ownsData = lockDataFolder(prefs, lockWhy);
    if (ownsData) {
        setSavingOn();
        // The preferences, the bindings beside them, and the game's settings files.
        removeStaleTempFiles(fs::path(prefs).parent_path().string(),
                             {fs::path(prefs).filename().string(),
                              fs::path(bindingsPathBeside(prefs)).filename().string(),
                              "*settings.json", "*programs.bin"});
    } else {
        setSavingOff(lockWhy);
    }
    if (!Log::setFile(logPath.string(), ownsData))
        Log::line("Log file " + logPath.string() +
                  " is not a regular file the game can write; logging to the terminal only");
    if (!ownsData)
        Log::line("Saving is off: " + lockWhy);
    return true;
}

std::optional<std::string> App::openPrefs(const std::string& prefs) {
    // A recording keeps the preferences it starts from (read before the store may set a damaged
    // file aside); a playback runs on a scratch copy of those.
    std::optional<std::string> startPrefs;
    if (!options_.record.empty())
        startPrefs = readWholeFile(prefs, kMaxSettingsFileBytes);
    if (!options_.play.empty()) {
        // In memory only: no scratch file that a killed playback could leave behind.
        PrefStore::instance().openText(playPrefs_.value_or(std::string()),
                                       options_.play + " (its preferences)");
    } else {
        PrefStore::instance().open(prefs);
    }
    return startPrefs;
}

bool App::openBackend(const std::string& prefs) {
    if (options_.headless) {
        backend_ = std::make_unique<HeadlessBackend>(options_.frameDelta);
        return true;
    }
    WindowSettings settings;
    settings.width = options_.width;
    settings.height = options_.height;
    settings.fullscreen = options_.fullscreen;
    settings.programCache = programCacheBeside(prefs);
    auto windowed =
        std::make_unique<WindowedBackend>(options_.fixedDelta ? options_.frameDelta : 0, settings);
    if (Result<> opened = windowed->open(); !opened)
        return failStart("Cannot open a window (" + opened.error() +
                         "); run without one: wattle --headless --frames N");
    window_ = windowed.get();
    backend_ = std::move(windowed);
    AudioDevice::shared().open();  // without a device: one log line, and the game is silent
    return true;
}

std::string App::makeWorld() {
    TypeRegistry::instance().resetStatics();
    world_ = std::make_unique<World>();
    world_->random().setSeed(options_.seed);
    std::string assets =
        options_.assets.empty() ? defaultAssetsRoot(WATTLE_ASSETS_DIR) : options_.assets;
    world_->scenes().setAssetsRoot(assets);
    world_->scenes().waitForBackgroundReads = options_.headless || options_.fixedDelta;
    world_->scenes().threadedReads = !framesFromBrowser();
    installServices(*world_, ServiceContext{options_.headless});
    if (options_.quality >= 0)  // for the whole run, whatever the settings or a demo say
        GraphicsQuality::of(*world_).holdLevel(options_.quality);
    if (options_.screenshotAfter >= 0)
        backend_->keepFrames(true);
    runStartHooks(*world_);
    exposeWorldToPage(world_.get());
    return assets;
}

void App::makeDriver() {
    FrameDriverRequest request;
    request.autoplay = options_.bot;
    request.headless = options_.headless;
    request.scripted = script_ || !options_.play.empty() || !options_.record.empty();
    request.levels = options_.botLevels;
    request.seed = options_.seed;
    request.out = &out_;
    driver_ = makeFrameDriver(*world_, request);
}

bool App::checkScript() {
    // A script is checked whole before the first scene starts, so one that cannot run changes
    // nothing (and starts no recording).
    if (!script_)
        return true;
    for (const ConsoleCommand& c : script_->commands) {
        if (Result<> checked = console_->check(c); !checked)
            return failStart(script_->file + ":" + std::to_string(c.line) + ": " + checked.error());
        if (c.verb->readsFrames)
            backend_->keepFrames(true);
    }
    return true;
}

bool App::startRecording(const std::string& scene, const std::optional<std::string>& startPrefs) {
    if (options_.record.empty())
        return true;
    recorder_ = std::make_unique<DemoRecorder>();
    if (Result<> begun =
            recorder_->begin(options_.record, *world_, options_.seed, scene, startPrefs);
        !begun) {
        recorder_.reset();
        return failStart(begun.error());
    }
    console_->onStateCommand = [this](const std::string& line) { recorder_->noteConsole(line); };
    console_->onSceneLoad = [this](const std::string& name) { recorder_->noteScene(name); };
    return true;
}

bool App::loadFirstScene(const std::string& scene) {
    try {
        world_->scenes().loadNow(scene);
    } catch (const ContentError& e) {
        return failStart(e.what());
    }
    return true;
}

bool App::frame() {
    return frameWithDelta(nullptr);
}

bool App::frameWithDelta(const float* delta) {
    float realDelta = 0;
    if (!backend_->beginFrame(realDelta)) {
        quit_ = true;
        stopReason_ = "the window was closed";
        return false;
    }
    if (delta)
        realDelta = *delta;
    if (window_ && window_->overlapsFrames()) {
        // The world steps and its frame is worked out on the worker while this thread draws
        // the frame before: the GL's wait for the rasteriser no longer adds to the step's time.
        window_->beginOverlap(*world_);
        if (!window_->hasPrepared()) {  // the first: nothing to draw beside it yet
            stepWorld(realDelta);
            window_->prepareOverlapped(*world_);
        } else {
            if (!worker_)
                worker_ = std::make_unique<FrameWorker>();
            worker_->start([this, realDelta] {
                stepWorld(realDelta);
                window_->prepareOverlapped(*world_);
            });
            window_->showPrepared();
            worker_->wait();
            if (pointerLockWanted_)
                InputDevices::of(*world_).setPointerLocked(*std::exchange(pointerLockWanted_, {}));
        }
        window_->endOverlap();
    } else {
        stepWorld(realDelta);
        backend_->present(*world_);
    }
    takeDueScreenshot(realDelta);
    // Bad content met while running (a scene that would not build) ends a headless run; a
    // windowed game logs it and stays where it is.
    if (!world_->scenes().lastError().empty() && options_.headless) {
        exitStatus_ = kExitBadInput;
        stopReason_ = "the run stopped: " + world_->scenes().lastError();
        return false;
    }
    if (takeAppExitRequest())
        quit_ = true;
    if (quit_)
        stopReason_ = "the run was asked to quit";
    return !quit_;
}

void App::stepWorld(float delta) {
    if (driver_)
        driver_->beforeStep(*world_);
    auto stepStart = std::chrono::steady_clock::now();
    world_->step(delta);
    if (driver_) {
        driver_->afterStep(
            *world_,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - stepStart).count());
        if (driver_->finished()) {
            quit_ = true;
            exitStatus_ = driver_->exitStatus();
        }
    }
}

int App::run() {
    ConsoleScript script;
    bool scripted = !options_.exec.empty();
    if (scripted) {
        Result<ConsoleScript> loaded = loadConsoleScript(options_.exec);
        if (!loaded) {
            Log::warning(loaded.error());
            return kExitBadInput;
        }
        script = std::move(*loaded);
    }
    std::unique_ptr<DemoPlayer> player;
    if (!options_.play.empty()) {
        Result<Demo> read = readDemo(options_.play);
        if (!read) {
            Log::warning(read.error());
            return kExitBadInput;
        }
        Demo& demo = *read;
        options_.seed = demo.seed;
        options_.scene = demo.scene;
        playPrefs_ = demo.prefs;
        player = std::make_unique<DemoPlayer>(std::move(demo), options_.play);
    }

    script_ = scripted ? &script : nullptr;
    bool started = start();
    script_ = nullptr;
    if (!started)
        return finish(exitStatus_);

    if (player) {
        DemoPlayback playback{.world = *world_,
                              .console = *console_,
                              .window = window_,
                              .frame = [this](float delta) { return frameWithDelta(&delta); },
                              .exitStatus = [this] { return exitStatus_; },
                              .stopReason = [this] { return stopReason_; },
                              .file = options_.play,
                              .timed = options_.timedemo,
                              .out = out_};
        int status = playDemo(*player, playback);
        if (status != kExitOk || !scripted)
            return finish(status);
    } else {
        if (options_.frames == 0)
            return finish(exitStatus_);
        // A script's first command runs after the first scene's first frame.
        if (!frame())
            return finish(exitStatus_);
    }

    if (scripted) {
        std::string message;
        int status = runConsoleScript(*console_, script, message);
        if (!message.empty())
            Log::warning(message);
        return finish(status);
    }
    // In a browser the loop runs from the page's frame callback and this call does not return.
    runFrameLoop(
        [this, n = 1LL]() mutable {
            return (options_.frames < 0 || n++ < options_.frames) && frame();
        },
        [this] { finalStatus_ = finish(exitStatus_); });
    return finalStatus_;
}

void App::takeDueScreenshot(float delta) {
    if (options_.screenshotAfter < 0 || quit_)
        return;
    runTime_ += delta;
    if (runTime_ < options_.screenshotAfter)
        return;
    if (Result<> shot = screenshot(options_.screenshotFile); !shot) {
        Log::warning(shot.error());
        exitStatus_ = kExitBadInput;
    } else if (window_) {
        RenderStats s = window_->lastFrameStats();
        out_ << "screenshot " << options_.screenshotFile << ": " << s.drawCalls << " draw calls, "
             << s.triangles << " triangles\n";
        out_.flush();
    }
    options_.screenshotAfter = -1;  // one picture a run
    // A script decides itself when the run ends; a plain run ends with its picture.
    if (options_.exec.empty())
        quit_ = true;
}

int App::finish(int status) {
    if (recorder_)
        if (Result<> finished = recorder_->finish(); !finished) {
            Log::warning(finished.error());
            if (status == kExitOk)
                status = kExitBadInput;
        }
    return status;
}

Result<> App::screenshot(const std::string& path) {
    if (!canScreenshot())
        return fail("screenshot needs a windowed run");
    Result<FramePicture> picture = backend_->capture();
    if (!picture)
        return fail(picture.error());
    return writePng(path, picture->width, picture->height, picture->rgba);
}

}  // namespace wattle

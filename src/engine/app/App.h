#pragma once
// The program: options, the world with its services, the backend, and the frame loop; console
// scripts, demo recording and playback run on top of it.
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Backend.h"
#include "engine/app/PlayerInputWake.h"
#include "engine/console/Console.h"
#include "engine/core/World.h"

namespace wattle {

class DemoRecorder;
class WindowedBackend;
class InterfaceLayer;
class FrameWorker;
class FrameDriver;
class DemoPlayer;
struct ConsoleScript;

struct AppOptions {
    bool headless = false;
    std::string scene;      // empty: the program's first scene
    long long frames = -1;  // -1: until quit
    std::uint32_t seed = 1;
    std::string prefs;             // empty: the default file under the user's data folder
    float frameDelta = 1.0f / 60;  // headless and scripted runs
    bool fixedDelta = false;       // a windowed run with the fixed frame delta (scripts, demos)
    std::string assets;            // empty: the built-in assets folder
    std::string exec;              // console script, run after the first frame (or the demo)
    std::string record;            // demo file to write
    std::string play;              // demo file to play back
    bool timedemo = false;         // play back as fast as it can and print the timing
    int width = 1280;              // window size
    int height = 720;
    bool fullscreen = false;
    int quality = -1;            // graphics-quality level held for the whole run; -1: the saved one
    float screenshotAfter = -1;  // seconds of frame time; then a picture and quit
    std::string screenshotFile;
    bool bot = false;    // the game plays itself (FrameDriver.h)
    int botLevels = -1;  // and stops after this many levels; -1: no limit
};

// Exit statuses of the program.
constexpr int kExitOk = 0;
constexpr int kExitExpectationFailed = 1;
constexpr int kExitBadInput = 2;

class App : public ConsoleHost {
public:
    // What console commands and the timed playback print goes to `out`.
    explicit App(AppOptions options, std::ostream& out = std::cout);
    ~App() override;

    // Opens the preference store, the log file, the backend, the services and the first scene.
    // Returns false (with one error line logged) when the program cannot start; exitStatus()
    // then says why.
    bool start();
    // One frame. Returns false when the program should stop (quit, or bad content).
    bool frame();
    // The whole run: start, then the demo, the script or the frames of the options.
    int run();

    World& world() override { return *world_; }
    Backend& backend() { return *backend_; }
    Console& console() { return *console_; }
    const AppOptions& options() const { return options_; }
    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }
    int exitStatus() const { return exitStatus_; }
    void setExitStatus(int status) { exitStatus_ = status; }

    // ConsoleHost
    bool runFrame() override { return frame(); }
    std::string stopReason() const override { return stopReason_; }
    bool canScreenshot() const override { return backend_ && !backend_->headless(); }
    Result<> screenshot(const std::string& path) override;

private:
    // The steps of start(), in order; each failing one logs its line and sets the exit status.
    bool failStart(const std::string& line);
    bool checkStartOptions(const std::string& prefs);
    bool openLog(const std::string& prefs);                          // false: the run cannot start
    std::optional<std::string> openPrefs(const std::string& prefs);  // the recording's copy
    bool openBackend(const std::string& prefs);
    std::string makeWorld();                        // returns the assets folder
    void connectWindow(const std::string& assets);  // AppWindow.cpp
    void makeDriver();
    bool checkScript();
    bool startRecording(const std::string& scene, const std::optional<std::string>& startPrefs);
    bool loadFirstScene(const std::string& scene);

    bool frameWithDelta(const float* delta);
    // The driver's hooks round one world step.
    void stepWorld(float delta);
    int finish(int status);
    void takeDueScreenshot(float delta);

    AppOptions options_;
    std::ostream& out_;
    std::unique_ptr<World> world_;
    std::unique_ptr<Backend> backend_;
    WindowedBackend* window_ = nullptr;  // backend_, when it is a window
    std::unique_ptr<Console> console_;
    std::unique_ptr<DemoRecorder> recorder_;
    std::unique_ptr<InterfaceLayer> interface_;  // windowed runs only
    PlayerInputWake wake_;
    std::unique_ptr<FrameDriver> driver_;
    // A demo plays on its own copy of the preferences it was recorded with, so a replay never
    // changes the player's saved settings.
    std::optional<std::string> playPrefs_;
    const ConsoleScript* script_ = nullptr;  // checked by start(), then run by run()
    bool quit_ = false;
    double runTime_ = 0;  // frame time so far, for --screenshot-after
    int exitStatus_ = kExitOk;
    int finalStatus_ = kExitOk;  // run()'s status once the frame loop stopped
    std::string stopReason_ = "the run stopped";
    std::thread::id windowThread_ = std::this_thread::get_id();
    std::optional<bool> pointerLockWanted_;  // asked for off the window's thread
    // Steps the world beside the window's drawing; last, so it stops before the rest goes.
    std::unique_ptr<FrameWorker> worker_;
};

}  // namespace wattle

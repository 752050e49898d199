#pragma once
// The program: options, the world with its services, the backend, and the frame loop.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/app/Backend.h"
#include "engine/core/World.h"

namespace wattle {

struct AppOptions {
    bool headless = false;
    std::string scene;      // empty: the program's first scene
    long long frames = -1;  // -1: until quit
    std::uint32_t seed = 1;
    std::string prefs;             // empty: the default file under the user's data folder
    float frameDelta = 1.0f / 60;  // headless and scripted runs
    bool fixedDelta = false;       // a windowed run with the fixed frame delta (scripts, demos)
    std::string assets;            // empty: the built-in assets folder
};

// Exit statuses of the program.
constexpr int kExitOk = 0;
constexpr int kExitExpectationFailed = 1;
constexpr int kExitBadInput = 2;

class App {
  public:
    explicit App(AppOptions options);
    ~App();

    // Opens the preference store, the log file, the backend, the services and the first scene.
    // Returns false (with one error line logged) when the program cannot start; exitStatus()
    // then says why.
    bool start();
    // One frame. Returns false when the program should stop (quit, or bad content).
    bool frame();
    // Runs frames until quit or until the frame count of the options is reached.
    int run();

    World& world() { return *world_; }
    Backend& backend() { return *backend_; }
    const AppOptions& options() const { return options_; }
    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }
    int exitStatus() const { return exitStatus_; }
    void setExitStatus(int status) { exitStatus_ = status; }

  private:
    AppOptions options_;
    std::unique_ptr<World> world_;
    std::unique_ptr<Backend> backend_;
    bool quit_ = false;
    int exitStatus_ = kExitOk;
};

}  // namespace wattle

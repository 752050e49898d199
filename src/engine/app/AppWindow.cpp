// The window's wiring: its events to the input devices and the interface, the interface's
// console line to the console, and the pointer capture the game asks for.
#include "engine/app/App.h"

#include <thread>

#include "engine/app/FrameDriver.h"
#include "engine/app/InterfaceLayer.h"
#include "engine/app/WindowedBackend.h"
#include "engine/core/Log.h"
#include "engine/input/ActionInput.h"
#include "engine/input/InputDevices.h"
#include "engine/render/RenderOverlays.h"
#include "platform/DisplayMetrics.h"

namespace wattle {

void App::connectWindow(const std::string& assets) {
    // The window's events feed the input devices; controllers may come and go from now on.
    InputDevices& devices = InputDevices::of(*world_);
    int w = 0, h = 0;
    SDL_GetWindowSize(window_->window(), &w, &h);
    devices.setWindowSize(w, h);
    devices.openControllers();
    devices.setTouchScreen(displayMetrics(window_->window()).touchScreen);
    // The interface takes what is its own (clicks on widgets, menu keys, the console).
    interface_ = std::make_unique<InterfaceLayer>(*world_, window_->window());
    if (Result<> ready = interface_->init(assets); !ready)
        logWarning("interface: " + ready.error() +
                   "; menus and the heads-up display are not drawn");
    interface_->runCommand = [this](const std::string& line) {
        bool quit = false;
        std::string answer = console().answerLine(line, quit);
        if (quit)
            quit_ = true;  // as in a script: the game ends after this frame
        return answer;
    };
    RenderOverlays::of(*world_).add(
        [this](int w, int h, bool foldWash) { return interface_->draw(w, h, foldWash); });
    window_->onEvent = [this, &devices](const SDL_Event& e) {
        if (driver_ && wake_.isPlayerInput(e) && driver_->deviceInput(*world_))
            return;
        devices.noteDevice(e);
        if (!interface_->handle(e))
            devices.handle(e);
    };
    // The game asks for the pointer through the action layer; the devices capture it, on the
    // window's thread: a request made while the world steps beside the drawing waits for the
    // step's end.
    ActionInput::of(*world_).onPointerLock = [this, &devices](bool locked) {
        if (std::this_thread::get_id() == windowThread_)
            devices.setPointerLocked(locked);
        else
            pointerLockWanted_ = locked;
    };
}

}  // namespace wattle

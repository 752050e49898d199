#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/app/Backend.h"

namespace wattle {

// An SDL2 window with an OpenGL ES 3 context. A fixed frame delta (scripted runs) replaces the
// real clock while the window still renders every frame.
class WindowedBackend : public Backend {
public:
    WindowedBackend(float fixedFrameDelta = 0);
    ~WindowedBackend() override;
    // Opens the window; returns false with a reason when there is no display.
    bool open(std::string& error);
    bool beginFrame(float& realDelta) override;
    void present() override;
    bool headless() const override { return false; }
    void keepFrames(bool on) override { keepFrames_ = on; }
    bool capture(std::vector<unsigned char>& rgba, int& width, int& height,
                 std::string& error) override;
    SDL_Window* window() const { return window_; }
    // Every platform event but quit goes here (the input service listens).
    std::function<void(const SDL_Event&)> onEvent;

private:
    void keepFrame(int width, int height);

    float fixedFrameDelta_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::uint64_t lastCounter_ = 0;
    // The copy of the last finished frame: the back buffer is undefined once it is swapped.
    bool keepFrames_ = false;
    unsigned int keptFramebuffer_ = 0;
    unsigned int keptColour_ = 0;
    int keptWidth_ = 0;
    int keptHeight_ = 0;
};

}  // namespace wattle

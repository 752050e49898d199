#pragma once
#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/app/Backend.h"
#include "engine/render/Renderer.h"

namespace wattle {

struct FrameView;

struct WindowSettings {
    int width = 1280;  // window size in screen units (the drawable may be larger on high DPI)
    int height = 720;
    bool fullscreen = false;  // desktop-sized, borderless
    bool vsync = true;
    // Where linked shader programs are kept between runs (engine/render/ProgramCache.h); empty:
    // nowhere.
    std::string programCache;
};

// An SDL2 window with an OpenGL ES 3 context and the renderer. A fixed frame delta (scripted
// runs) replaces the real clock while the window still renders every frame. F11 and Alt+Enter
// toggle full screen; F12 saves a picture of the frame. The world's DisplaySettings are followed
// each frame (the settings page sets them).
class WindowedBackend : public Backend {
public:
    explicit WindowedBackend(float fixedFrameDelta = 0, WindowSettings settings = {});
    ~WindowedBackend() override;
    // Opens the window; returns false with a reason when there is no display or no OpenGL ES 3.
    Result<> open();
    bool beginFrame(float& realDelta) override;
    void present(World& world) override;

    // Overlapped frames: while another thread steps the world and works out the next frame on
    // the CPU (prepareOverlapped), this thread draws the one worked out before (showPrepared).
    // On unless frames are kept for reading back, WATTLE_SERIAL_FRAMES is set, or the build has
    // no threads (the browser's).
    bool overlapsFrames() const { return overlap_ && !keepFrames_; }
    // With nothing else touching the world: the display settings taken to the window and the
    // drawable's size read, for the frame about to be prepared.
    void beginOverlap(World& world);
    // On the thread stepping the world: works out the frame to draw (no GL).
    void prepareOverlapped(World& world);
    // On the context's thread, beside prepareOverlapped: draws and shows the frame prepared
    // before, if there is one.
    void showPrepared();
    // Both done: the frame just prepared is the next one shown.
    void endOverlap();
    bool hasPrepared() const { return shownNext_ >= 0; }
    bool headless() const override { return false; }
    void keepFrames(bool on) override { keepFrames_ = on; }
    Result<FramePicture> capture() override;
    SDL_Window* window() const { return window_; }

    void setFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    // Waits for the display's refresh before each swap; on unless a fixed delta runs.
    void setVsync(bool on);
    RenderStats lastFrameStats() const {
        return renderer_ ? renderer_->lastFrame() : RenderStats{};
    }
    // GPU time of each pass, when WATTLE_PASS_TIMES was set and the context has timer queries.
    std::vector<PassTime> passTimes() const {
        return renderer_ ? renderer_->passTimes() : std::vector<PassTime>{};
    }
    // Where F12 pictures go: the user's pictures folder, or the data folder without one.
    static std::string picturesFolder();

    // Every platform event but quit goes here (the input service listens).
    std::function<void(const SDL_Event&)> onEvent;
    // The window lost the keyboard focus (the game pauses a level).
    std::function<void()> onFocusLost;

private:
    // The renderer made (again) on the current context, with its pass settings.
    Result<> makeRenderer();
    // The context was lost: every GL object let go. It returned: all made again.
    void dropGl();
    void remakeGl();
    void measurePasses();
    // Takes a change of the world's DisplaySettings to the window.
    void followDisplaySettings(World& world);
    // The frame's picture is in the back buffer: kept, saved on F12, and shown.
    void finishFrame(int width, int height);
    void keepFrame(int width, int height);
    void saveF12Picture(int width, int height);

    float fixedFrameDelta_;
    WindowSettings settings_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<Renderer> renderer_;  // made with the context, gone before it (and while lost)
    int contextListener_ = 0;
    bool fullscreen_ = false;
    // The DisplaySettings values last taken to the window; unset before the first frame.
    bool followed_ = false;
    bool followedFullscreen_ = false;
    bool followedVsync_ = true;
    bool toggledByKey_ = false;  // F11 or Alt+Enter since the last frame
    bool pictureRequested_ = false;
    bool firstShown_ = false;
    std::uint64_t lastCounter_ = 0;
    bool overlap_ = true;
    bool overlapLogged_ = false;
    std::array<std::unique_ptr<FrameView>, 2> frames_;  // prepared in turn
    int drawableWidth_ = 1, drawableHeight_ = 1;        // for the frame being prepared
    int preparing_ = 0;                                 // which of frames_
    int shownNext_ = -1;                                // the one waiting to be shown, or -1
    // The copy of the last finished frame: the back buffer is undefined once it is swapped.
    bool keepFrames_ = false;
    unsigned int keptFramebuffer_ = 0;
    unsigned int keptColour_ = 0;
    int keptWidth_ = 0;
    int keptHeight_ = 0;
};

}  // namespace wattle

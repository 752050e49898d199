#include "engine/app/WindowedBackend.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "engine/app/DisplaySettings.h"
#include "engine/app/Screenshot.h"
#include "engine/console/GameWords.h"
#include "engine/core/Log.h"
#include "engine/core/PrefStore.h"
#include "engine/core/World.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/RenderPass.h"
#include "platform/FrameLoop.h"
#include "platform/GraphicsContext.h"
#include "platform/WindowMode.h"
#include "platform/files/Files.h"

namespace wattle {

namespace {
// Set as the program's statics are made, just before main: the start the first frame counts from.
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();
}  // namespace

namespace fs = std::filesystem;

WindowedBackend::WindowedBackend(float fixedFrameDelta, WindowSettings settings)
    : fixedFrameDelta_(fixedFrameDelta),
      settings_(settings),
      overlap_(!framesFromBrowser() && !std::getenv("WATTLE_SERIAL_FRAMES")),
      frames_{std::make_unique<FrameView>(), std::make_unique<FrameView>()} {}

WindowedBackend::~WindowedBackend() {
    if (contextListener_)
        GraphicsContextEvents::stopListening(contextListener_);
    if (context_) {
        ProgramCache::current().save();  // what was built after the first frame too
        ProgramCache::current().close();
        renderer_.reset();
        if (keptFramebuffer_) {
            glDeleteFramebuffers(1, &keptFramebuffer_);
            glDeleteRenderbuffers(1, &keptColour_);
        }
        SDL_GL_DeleteContext(context_);
    }
    if (window_)
        SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Result<> WindowedBackend::open() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail(SDL_GetError());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    // The 3D picture has a depth buffer of its own (SceneTarget); the window needs none.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings_.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ =
        SDL_CreateWindow("Wattle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(settings_.width, 64), std::max(settings_.height, 64), flags);
    if (!window_)
        return fail(SDL_GetError());
    fullscreen_ = settings_.fullscreen;
    context_ = SDL_GL_CreateContext(window_);
    if (!context_)
        return fail(std::string("no OpenGL ES 3.0 context: ") + SDL_GetError());
    GLint major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    if (glGetError() != GL_NO_ERROR || major < 3) {
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        return fail(std::string("OpenGL ES 3.0 is missing, the display offers ") +
                    (version ? version : "no version"));
    }
    ProgramCache::current().open(settings_.programCache);
    if (Result<> made = makeRenderer(); !made)
        return made;
    setVsync(settings_.vsync && fixedFrameDelta_ <= 0);
    lastCounter_ = SDL_GetPerformanceCounter();
    contextListener_ = GraphicsContextEvents::listen([this] { dropGl(); }, [this] { remakeGl(); });
    return {};
}

Result<> WindowedBackend::makeRenderer() {
    renderer_ = std::make_unique<Renderer>();
    renderer_->setViewOwnerTag(gameWords().playerTag);
    // A browser's page cannot choose its display's rate nor leave a frame out: its 3D picture
    // shrinks instead when frames come late.
    renderer_->setAdaptiveScale(framesFromBrowser());
    if (Result<> ready = renderer_->init(); !ready) {
        renderer_.reset();
        return fail("the renderer cannot start: " + ready.error());
    }
    measurePasses();
    return {};
}

void WindowedBackend::dropGl() {
    // The context's objects are gone with it: the renderer goes with its caches (its deletes
    // do nothing on a lost context), and no frame is drawn until the context returns.
    renderer_.reset();
    keptFramebuffer_ = keptColour_ = 0;
    keptWidth_ = keptHeight_ = 0;
    shownNext_ = -1;
    Log::line("Window: the graphics context was lost; drawing waits for it to return");
}

void WindowedBackend::remakeGl() {
    // The loss may still be noted as an error; it is not the new renderer's.
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
    if (Result<> made = makeRenderer())
        Log::line("Window: the graphics context returned; every GL object was made again");
    else
        Log::warning("Window: the graphics context returned, but " + made.error());
}

// For the renderer's benchmark: WATTLE_PASS_TIMES=1 times every pass on the GPU,
// WATTLE_SKIP_PASSES=sky,grass leaves the named passes out (their cost shows in the frame rate).
void WindowedBackend::measurePasses() {
    if (const char* on = std::getenv("WATTLE_PASS_TIMES"); on && *on && *on != '0') {
        if (!renderer_->startPassTiming())
            Log::line("WATTLE_PASS_TIMES: this context has no timer queries");
    }
    if (const char* skip = std::getenv("WATTLE_SKIP_PASSES"); skip && *skip) {
        std::vector<std::string> names;
        std::string all(skip);
        // Splits at commas and drops empty names: in "sky,,grass" the commas at 3 and 4 give sky,
        // then nothing, then grass from 5 to the end at 10. The last step sets at to 11, past the
        // size, which ends the loop.
        for (std::size_t at = 0; at <= all.size();) {
            std::size_t comma = std::min(all.find(',', at), all.size());
            if (comma > at)
                names.push_back(all.substr(at, comma - at));
            at = comma + 1;
        }
        // An unknown name is only logged; the whole list still goes to skipPasses.
        for (const std::string& n : names) {
            std::vector<std::string> known = renderer_->passNames();
            if (std::find(known.begin(), known.end(), n) == known.end())
                Log::line("WATTLE_SKIP_PASSES: no pass is called \"" + n + "\"");
        }
        renderer_->skipPasses(names);
    }
}

void WindowedBackend::setVsync(bool on) {
    // Adaptive sync first where the driver has it; then plain sync.
    if (on && SDL_GL_SetSwapInterval(-1) == 0)
        return;
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void WindowedBackend::setFullscreen(bool on) {
    if (platformSetsFullscreen(on))
        fullscreen_ = on;
    else if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = on;
}

bool WindowedBackend::beginFrame(float& realDelta) {
    SDL_Event e;
    bool quit = false;
    // The queue is emptied even after a quit, which is reported once at the end.
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            quit = true;
            continue;
        }
        // Key repeats are left out, so holding F11 toggles once. The key event still goes on to
        // onEvent below.
        if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            SDL_Keycode k = e.key.keysym.sym;
            if (k == SDLK_F11 || (k == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
                setFullscreen(!fullscreen_);
                toggledByKey_ = true;
            } else if (k == SDLK_F12)
                pictureRequested_ = true;
        }
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST &&
            onFocusLost)
            onFocusLost();
        // Events go on to the input service here.
        if (onEvent)
            onEvent(e);
    }
    std::uint64_t now = SDL_GetPerformanceCounter();
    double seconds = static_cast<double>(now - lastCounter_) /
                     static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    // A fixed delta of 0.02 reports 0.02 however long the frame took.
    realDelta = fixedFrameDelta_ > 0 ? fixedFrameDelta_ : static_cast<float>(seconds);
    return !quit;
}

// The followed values are what was last taken to the window, and only a difference from them
// causes a change. So a setting is applied once, even if the window refuses it, and not tried
// again each frame.
void WindowedBackend::followDisplaySettings(World& world) {
    DisplaySettings* wanted = world.service<DisplaySettings>();
    if (!wanted)
        return;
    if (!followed_) {
        // A window opened full screen on request stays so; a saved windowed choice does not
        // undo the command line.
        followed_ = true;
        // Opened full screen with a saved windowed choice, the setting becomes true and equals
        // followedFullscreen_, so nothing changes below. Opened windowed with a saved full screen,
        // the setting stays true, followedFullscreen_ is false, and the window switches below.
        wanted->fullscreen = wanted->fullscreen || fullscreen_;
        followedFullscreen_ = fullscreen_;
        followedVsync_ = settings_.vsync;
    }
    // Handled before the comparisons: both sides take the window's real state, so the key wins
    // over a setting changed in the same frame.
    if (toggledByKey_) {
        // The key's choice is the setting's from now on.
        toggledByKey_ = false;
        wanted->fullscreen = fullscreen_;
        followedFullscreen_ = fullscreen_;
    }
    if (wanted->fullscreen != followedFullscreen_) {
        followedFullscreen_ = wanted->fullscreen;
        setFullscreen(wanted->fullscreen);
    }
    if (wanted->vsync != followedVsync_) {
        followedVsync_ = wanted->vsync;
        // A fixed frame delta runs as fast as it can; scripted runs never wait for the display.
        setVsync(wanted->vsync && fixedFrameDelta_ <= 0);
    }
}

void WindowedBackend::present(World& world) {
    followDisplaySettings(world);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    shownNext_ = -1;  // a frame prepared for overlapping is older than this one
    if (!renderer_)
        return;  // the context is lost (or the renderer could not be made again)
    renderer_->render(world, w, h);
    finishFrame(w, h);
}

void WindowedBackend::beginOverlap(World& world) {
    if (!overlapLogged_) {
        overlapLogged_ = true;
        Log::line(
            "Window: each frame is drawn while the next one steps "
            "(WATTLE_SERIAL_FRAMES=1 draws it after)");
    }
    followDisplaySettings(world);
    // Read here because prepareOverlapped runs on the thread stepping the world and uses the
    // stored size instead of asking the window.
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    // The frame not waiting to be shown is the free one. With shownNext_ at -1 the first round
    // prepares 0 and shows none, the second prepares 1 while 0 is shown, and the third prepares 0
    // again.
    preparing_ = shownNext_ == 0 ? 1 : 0;
}

void WindowedBackend::prepareOverlapped(World& world) {
    if (renderer_)
        renderer_->prepare(world, drawableWidth_, drawableHeight_,
                           *frames_[static_cast<std::size_t>(preparing_)]);
}

void WindowedBackend::showPrepared() {
    if (shownNext_ < 0 || !renderer_)
        return;
    FrameView& frame = *frames_[static_cast<std::size_t>(shownNext_)];
    renderer_->submit(frame);
    finishFrame(frame.width, frame.height);
}

void WindowedBackend::endOverlap() {
    shownNext_ = preparing_;
}

void WindowedBackend::finishFrame(int w, int h) {
    if (keepFrames_)
        keepFrame(w, h);
    if (pictureRequested_) {
        pictureRequested_ = false;
        saveF12Picture(w, h);
    }
    SDL_GL_SwapWindow(window_);
    if (!firstShown_) {  // how long the player looked at nothing
        firstShown_ = true;
        char line[96];
        std::snprintf(line, sizeof line,
                      "Window: the first frame was shown %.0f ms after the start",
                      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                kProgramStart)
                          .count());
        Log::line(line);
        // What the first frame did not need, now it is shown.
        renderer_->initWorldPasses();
        ProgramCache::current().save();
    }
}

std::string WindowedBackend::picturesFolder() {
    // A folder that loops, is too long to name or is no folder at all is passed over.
    std::error_code ec;
    if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg && fs::is_directory(xdg, ec))
        return xdg;
    if (const char* home = std::getenv("HOME"); home && *home) {
        fs::path pictures = fs::path(home) / "Pictures";
        if (fs::is_directory(pictures, ec))
            return pictures.string();
    }
    // Else beside the preferences the game runs on (--prefs, or the default data folder).
    std::string prefs = ownFilesPrefs();
    if (prefs.empty())
        prefs = PrefStore::defaultPath();
    return fs::path(prefs).parent_path().string();
}

void WindowedBackend::saveF12Picture(int w, int h) {
    std::vector<unsigned char> upsideDown(static_cast<std::size_t>(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, upsideDown.data());
    std::vector<unsigned char> rgba(upsideDown.size());
    std::size_t row = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::copy_n(upsideDown.data() + static_cast<std::size_t>(h - 1 - y) * row, row,
                    rgba.data() + static_cast<std::size_t>(y) * row);
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // a picture is opaque
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::error_code ec;
    fs::path folder = picturesFolder();
    fs::create_directories(folder, ec);
    fs::path file = folder / ("wattle-" + std::string(stamp) + ".png");
    // A fresh name: nothing there at all, not even a link that leads nowhere.
    auto taken = [&ec](const fs::path& p) {
        return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
    };
    for (int n = 2; taken(file) && n < 1000; ++n)
        file = folder / ("wattle-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
    if (Result<> written = writePng(file.string(), w, h, rgba); written)
        Log::line("Screenshot saved to " + file.string());
    else
        Log::warning(written.error());
}

void WindowedBackend::keepFrame(int w, int h) {
    // New storage is made only when the size changes; the GL names are made once and reused.
    if (!keptFramebuffer_ || w != keptWidth_ || h != keptHeight_) {
        if (!keptFramebuffer_) {
            glGenFramebuffers(1, &keptFramebuffer_);
            glGenRenderbuffers(1, &keptColour_);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, keptColour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, keptFramebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  keptColour_);
        keptWidth_ = w;
        keptHeight_ = h;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, keptFramebuffer_);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Result<FramePicture> WindowedBackend::capture() {
    if (!keptFramebuffer_)
        return fail("no frame has been kept yet");
    FramePicture picture;
    int width = picture.width = keptWidth_;
    int height = picture.height = keptHeight_;
    std::vector<unsigned char> upsideDown(static_cast<std::size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, keptFramebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, upsideDown.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    if (glGetError() != GL_NO_ERROR)
        return fail("the frame could not be read back");
    // GL rows run bottom up; pictures top down.
    std::vector<unsigned char>& rgba = picture.rgba;
    rgba.resize(upsideDown.size());
    std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(upsideDown.data() + static_cast<std::size_t>(height - 1 - y) * row, row,
                    rgba.data() + static_cast<std::size_t>(y) * row);
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // a picture is opaque
    return picture;
}

}  // namespace wattle

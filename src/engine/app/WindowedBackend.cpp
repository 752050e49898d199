#include "engine/app/WindowedBackend.h"

#include <GLES3/gl3.h>

#include <algorithm>

namespace wattle {

WindowedBackend::WindowedBackend(float fixedFrameDelta) : fixedFrameDelta_(fixedFrameDelta) {}

WindowedBackend::~WindowedBackend() {
    if (context_ && keptFramebuffer_) {
        glDeleteFramebuffers(1, &keptFramebuffer_);
        glDeleteRenderbuffers(1, &keptColour_);
    }
    if (context_)
        SDL_GL_DeleteContext(context_);
    if (window_)
        SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowedBackend::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow("Wattle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = SDL_GetError();
        return false;
    }
    SDL_GL_SetSwapInterval(fixedFrameDelta_ > 0 ? 0 : 1);
    lastCounter_ = SDL_GetPerformanceCounter();
    return true;
}

bool WindowedBackend::beginFrame(float& realDelta) {
    SDL_Event e;
    bool quit = false;
    while (SDL_PollEvent(&e))
        if (e.type == SDL_QUIT)
            quit = true;
        else if (onEvent)
            onEvent(e);
    std::uint64_t now = SDL_GetPerformanceCounter();
    double seconds = static_cast<double>(now - lastCounter_) /
                     static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    realDelta = fixedFrameDelta_ > 0 ? fixedFrameDelta_ : static_cast<float>(seconds);
    return !quit;
}

void WindowedBackend::present() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    glViewport(0, 0, w, h);
    glClearColor(0.35f, 0.55f, 0.8f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (keepFrames_)
        keepFrame(w, h);
    SDL_GL_SwapWindow(window_);
}

void WindowedBackend::keepFrame(int w, int h) {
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

bool WindowedBackend::capture(std::vector<unsigned char>& rgba, int& width, int& height,
                              std::string& error) {
    if (!keptFramebuffer_) {
        error = "no frame has been kept yet";
        return false;
    }
    width = keptWidth_;
    height = keptHeight_;
    std::vector<unsigned char> upsideDown(static_cast<std::size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, keptFramebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, upsideDown.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    if (glGetError() != GL_NO_ERROR) {
        error = "the frame could not be read back";
        return false;
    }
    // GL rows run bottom up; pictures top down.
    rgba.resize(upsideDown.size());
    std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(upsideDown.data() + static_cast<std::size_t>(height - 1 - y) * row, row,
                    rgba.data() + static_cast<std::size_t>(y) * row);
    return true;
}

}  // namespace wattle

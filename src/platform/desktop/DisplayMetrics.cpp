#include "platform/DisplayMetrics.h"

#include <algorithm>

namespace wattle {

DisplayMetrics displayMetrics(SDL_Window* window) {
    DisplayMetrics m;
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    if (ww > 0 && dw > 0)
        m.density = static_cast<float>(dw) / static_cast<float>(ww);
    m.touchScreen = SDL_GetNumTouchDevices() > 0;
    // A desktop's own screen keeps its layout; a touch screen is sized for the fingers on it.
    float ddpi = 0;
    int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    if (m.touchScreen && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        m.density = std::max(m.density, ddpi / 96.0f);
    return m;
}

}  // namespace wattle

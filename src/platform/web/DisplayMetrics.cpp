#include "platform/DisplayMetrics.h"

#include <emscripten.h>

namespace wattle {

// The page measures the safe-area insets and the kind of pointer (page.js, wattleScreen).
DisplayMetrics displayMetrics(SDL_Window* window) {
    DisplayMetrics m;
    int ww = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &ww, nullptr);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    if (ww > 0 && dw > 0)
        m.density = static_cast<float>(dw) / static_cast<float>(ww);
    double insets[5] = {0, 0, 0, 0, 0};
    EM_ASM(
        {
            var s = Module['wattleScreen'] ? Module['wattleScreen']() : null;
            if (!s)
                return;
            var at = $0 >> 3;
            HEAPF64[at] = s.left;
            HEAPF64[at + 1] = s.top;
            HEAPF64[at + 2] = s.right;
            HEAPF64[at + 3] = s.bottom;
            HEAPF64[at + 4] = s.touch ? 1 : 0;
        },
        insets);
    m.insetLeft = static_cast<float>(insets[0]) * m.density;
    m.insetTop = static_cast<float>(insets[1]) * m.density;
    m.insetRight = static_cast<float>(insets[2]) * m.density;
    m.insetBottom = static_cast<float>(insets[3]) * m.density;
    m.touchScreen = insets[4] != 0;
    return m;
}

}  // namespace wattle

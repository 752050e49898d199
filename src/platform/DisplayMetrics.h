#pragma once
// What the interface needs to know of the screen beyond its pixels: how dense they are, where
// the display's cut-outs and rounded corners leave room, and whether fingers touch it.
#include <SDL.h>

namespace wattle {

struct DisplayMetrics {
    // Drawable pixels per CSS pixel (a 96-per-inch point): the page's devicePixelRatio in the
    // browser; on a desktop the drawable's ratio to the window, or the display's DPI over 96
    // where the screen is a touch screen.
    float density = 1;
    // Room to leave free at each edge, drawable pixels (the page's safe-area insets).
    float insetLeft = 0, insetTop = 0, insetRight = 0, insetBottom = 0;
    bool touchScreen = false;
};

DisplayMetrics displayMetrics(SDL_Window* window);

}  // namespace wattle

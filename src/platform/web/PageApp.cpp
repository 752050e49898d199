// What the page around the game (app.js) tells it between frames: the Back button, full screen,
// and a lost or restored WebGL context. (What it reads, the scene and the pause, is FrameLoop's.)
#include <SDL.h>
#include <emscripten.h>

#include "platform/GraphicsContext.h"
#include "platform/WindowMode.h"

namespace {

void pushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
}

}  // namespace

// The browser's Back button in a level: the phone's Back key, pressed and let go.
extern "C" EMSCRIPTEN_KEEPALIVE void wattle_back() {
    pushKey(SDL_KEYDOWN, SDLK_AC_BACK);
    pushKey(SDL_KEYUP, SDLK_AC_BACK);
}

namespace wattle {

// SDL's own request would wait for the next tap (and the browser may refuse it then); the page
// asks at once (app.js), and asks again in a level whenever the browser left full screen.
bool platformSetsFullscreen(bool on) {
    EM_ASM(
        {
            if (Module.wattleFullscreen)
                Module.wattleFullscreen($0);
        },
        on ? 1 : 0);
    return true;
}

}  // namespace wattle

extern "C" EMSCRIPTEN_KEEPALIVE void wattle_context_lost() {
    wattle::GraphicsContextEvents::reportLost();
}

extern "C" EMSCRIPTEN_KEEPALIVE void wattle_context_restored() {
    wattle::GraphicsContextEvents::reportRestored();
}

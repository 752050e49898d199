#include "platform/TextEntry.h"

#include <SDL.h>
#include <emscripten.h>

namespace wattle {

// The page's field (app.js): its focus brings up a phone's on-screen keyboard.
void platformShowTextEntry(bool show, float pixelSize, const std::string& line) {
    EM_ASM(
        {
            if (Module.wattleTextEntry)
                Module.wattleTextEntry($0, $1, UTF8ToString($2));
        },
        show ? 1 : 0, pixelSize, line.c_str());
}

}  // namespace wattle

extern "C" EMSCRIPTEN_KEEPALIVE void wattle_console_edit(const char* text) {
    if (const auto& edited = wattle::textEntryHandlers().edited)
        edited(text ? text : "");
}

// Enter in the field: the Return key, so the line runs inside a frame as a typed one does.
extern "C" EMSCRIPTEN_KEEPALIVE void wattle_console_submit() {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = SDLK_RETURN;
        e.key.keysym.scancode = SDL_SCANCODE_RETURN;
        SDL_PushEvent(&e);
    }
}

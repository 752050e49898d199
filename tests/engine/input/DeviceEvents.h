/*
 * Builds SDL events by hand so that tests can drive the input code without a window or real
 * devices. The helpers share no state: each sets the type and the few fields its kind of event
 * needs and returns the event by value. Nothing goes onto SDL's queue, so the caller has to
 * deliver the events itself, in the order they should happen.
 */
#pragma once
// Synthesised SDL events, as the window would deliver them.
#include <SDL.h>

namespace wattle::test {

inline SDL_Event keyEvent(SDL_Keycode key, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
inline SDL_Event mouseButton(Uint8 button, bool down, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.which = which;
    return e;
}
inline SDL_Event mouseMotion(int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}
inline SDL_Event wheel(int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    return e;
}
inline SDL_Event windowEvent(Uint8 event, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}
inline SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// SDL gives `which` two meanings: a device index when a controller is added, an instance id when
// one is removed.
inline SDL_Event padDevice(bool added, Sint32 which) {
    SDL_Event e{};
    e.type = added ? SDL_CONTROLLERDEVICEADDED : SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = which;
    return e;
}
inline SDL_Event padButton(SDL_JoystickID id, SDL_GameControllerButton b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = id;
    e.cbutton.button = static_cast<Uint8>(b);
    return e;
}
inline SDL_Event padAxis(SDL_JoystickID id, SDL_GameControllerAxis axis, float value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = id;
    e.caxis.axis = static_cast<Uint8>(axis);
    // Full travel of 1 becomes 32767 and -1 becomes -32767. Keep the value within that range, as
    // larger ones overflow the 16-bit field.
    e.caxis.value = static_cast<Sint16>(value * 32767);
    return e;
}

}  // namespace wattle::test

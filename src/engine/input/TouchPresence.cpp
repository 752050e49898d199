// Whether touch is in use, for showing the touch controls only where there is touch.
#include "engine/core/World.h"
#include "engine/input/InputDevices.h"

namespace wattle {

void InputDevices::noteDevice(const SDL_Event& e) {
    double now = world_.clock().realTime();
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            // The first touch shows the controls; it presses nothing, as none were there to see.
            touchSeen_ = true;
            lastTouch_ = now;
            return;
        // A touch seen again as the mouse is no mouse.
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID)
                return;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID)
                return;
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID)
                return;
            break;
        case SDL_KEYDOWN:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERAXISMOTION:
            break;
        default:
            return;
    }
    if (touchSeen_ && now - lastTouch_ > kTouchIdleSeconds)
        touchSeen_ = false;
}

}  // namespace wattle

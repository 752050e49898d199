/*
 * Sorts events into deliberate player input and noise. Presses, touches and the wheel count at
 * once and a stick counts beyond its threshold, while mouse motion adds up across calls.
 */
#include "engine/app/PlayerInputWake.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

namespace wattle {

bool PlayerInputWake::isPlayerInput(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEWHEEL:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_FINGERDOWN:
            return true;
        case SDL_MOUSEMOTION: {
            int relative = std::abs(e.motion.xrel) + std::abs(e.motion.yrel);
            // The first motion has no earlier position to compare with, so only its relative part
            // counts.
            int absolute =
                seenPointer_ ? std::abs(e.motion.x - lastX_) + std::abs(e.motion.y - lastY_) : 0;
            seenPointer_ = true;
            lastX_ = e.motion.x;
            lastY_ = e.motion.y;
            // Three one-pixel moves give 1, 2, then 3, which passes kMouseWake; the sum then
            // restarts at 0.
            travelled_ += std::max(relative, absolute);
            if (travelled_ <= kMouseWake)
                return false;
            travelled_ = 0;
            return true;
        }
        case SDL_CONTROLLERAXISMOTION:
            return std::abs(e.caxis.value) > kStickWake;
        default:
            return false;
    }
}

}  // namespace wattle

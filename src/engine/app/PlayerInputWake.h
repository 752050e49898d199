#pragma once
// Tells what a player does at the controls from what the window does by itself: a key, a button,
// a touch, a deliberate push of a stick, or the mouse moved more than a twitch. Slow movement
// comes as many one-pixel events and an absolute pointer (a tablet, a remote desktop, a warp)
// may report no relative motion, so the way travelled adds up by either measure.
union SDL_Event;

namespace wattle {

class PlayerInputWake {
public:
    static constexpr int kStickWake = 8000;  // of 32767: a deliberate push, not drift
    static constexpr int kMouseWake = 2;     // pixels travelled

    bool isPlayerInput(const SDL_Event& e);

private:
    bool seenPointer_ = false;
    int lastX_ = 0, lastY_ = 0;
    int travelled_ = 0;
};

}  // namespace wattle

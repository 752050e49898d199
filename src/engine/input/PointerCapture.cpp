// The devices' side of mouse look: the pointer captured in SDL's relative mode, and the click
// that captures it again kept from the game's actions.
#include "engine/core/Log.h"
#include "engine/input/ActionInput.h"
#include "engine/input/InputDevices.h"
#include "engine/input/KeyNames.h"

namespace wattle {

void InputDevices::setPointerLocked(bool locked) {
    if (locked == pointerLocked_)
        return;
    pointerLocked_ = locked;
    mouseX_ = mouseY_ = 0;
    applyPointerLock();
}

void InputDevices::applyPointerLock() {
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    // Raw counts: no pointer acceleration, no scaling by the window.
    SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_MODE_WARP, "0");
    SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_SCALING, "0");
    SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_SYSTEM_SCALE, "0");
    if (SDL_SetRelativeMouseMode(pointerLocked_ ? SDL_TRUE : SDL_FALSE) != 0)
        Log::warning(std::string("The pointer cannot be locked: ") + SDL_GetError());
}

void InputDevices::mouseButton(Uint8 button, bool down) {
    std::string name = mouseInputName(button);
    // The click that captures the pointer for the look is only that: the look sees the raw
    // button go up, but no action is pressed, so it never fires a shot. A rebinding waiting for
    // its input takes the click as usual.
    bool takesPointer =
        down ? !input().pointerLocked() && input().pointerCaptureOffered() && !capture_
             : captureClick_;
    if (button != SDL_BUTTON_LEFT || !takesPointer) {
        keyInput(name, down);
        return;
    }
    captureClick_ = down;
    input().setKey(name, down);
}

}  // namespace wattle

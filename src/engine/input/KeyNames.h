#pragma once
// The names of every digital input: what raw keys are fed as, what bindings and demos store.
// Keyboard keys by their printed name ("a", "7", "space", "left"); mouse buttons and the
// wheel ("mouse_left", "mouse_right", "mouse_middle", "wheel_up", "wheel_down"); controller
// buttons and triggers by SDL's game-controller names with "pad_" before them ("pad_a",
// "pad_start", "pad_rightshoulder", "pad_lefttrigger", "pad_righttrigger").
#include <SDL.h>

#include <string>
#include <string_view>

namespace wattle {

bool isInputName(std::string_view name);
bool isPadInputName(std::string_view name);    // a controller button or trigger
bool isMouseInputName(std::string_view name);  // a mouse button or a turn of the wheel

// The name of a keyboard key, mouse button or controller button; empty when it has none.
std::string keyInputName(SDL_Keycode key);
std::string mouseInputName(Uint8 button);
std::string padInputName(SDL_GameControllerButton button);

}  // namespace wattle

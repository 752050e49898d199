#include "engine/input/KeyNames.h"

#include <array>
#include <utility>

namespace wattle {

namespace {

// A name may stand in several rows, as "shift" does for two codes, but each code has one row. A
// lookup by code is therefore exact, while a name alone does not tell which side was pressed.
struct NamedKey {
    std::string_view name;
    SDL_Keycode code;
};

// Shift, Ctrl and Alt stand for either side.
constexpr std::array<NamedKey, 50> kNamedKeys = {{
    {"space", SDLK_SPACE},
    {"escape", SDLK_ESCAPE},
    {"back", SDLK_AC_BACK},  // a phone's Back button (and the browser's, in a level)
    {"return", SDLK_RETURN},
    {"tab", SDLK_TAB},
    {"backspace", SDLK_BACKSPACE},
    {"backquote", SDLK_BACKQUOTE},
    {"up", SDLK_UP},
    {"down", SDLK_DOWN},
    {"left", SDLK_LEFT},
    {"right", SDLK_RIGHT},
    {"shift", SDLK_LSHIFT},
    {"shift", SDLK_RSHIFT},
    {"ctrl", SDLK_LCTRL},
    {"ctrl", SDLK_RCTRL},
    {"alt", SDLK_LALT},
    {"alt", SDLK_RALT},
    {"f1", SDLK_F1},
    {"f2", SDLK_F2},
    {"f3", SDLK_F3},
    {"f4", SDLK_F4},
    {"f5", SDLK_F5},
    {"f6", SDLK_F6},
    {"f7", SDLK_F7},
    {"f8", SDLK_F8},
    {"f9", SDLK_F9},
    {"f10", SDLK_F10},
    {"f11", SDLK_F11},
    {"f12", SDLK_F12},
    {"delete", SDLK_DELETE},
    {"insert", SDLK_INSERT},
    {"home", SDLK_HOME},
    {"end", SDLK_END},
    {"pageup", SDLK_PAGEUP},
    {"pagedown", SDLK_PAGEDOWN},
    {"capslock", SDLK_CAPSLOCK},
    {"minus", SDLK_MINUS},
    {"equals", SDLK_EQUALS},
    {"leftbracket", SDLK_LEFTBRACKET},
    {"rightbracket", SDLK_RIGHTBRACKET},
    {"semicolon", SDLK_SEMICOLON},
    {"quote", SDLK_QUOTE},
    {"comma", SDLK_COMMA},
    {"period", SDLK_PERIOD},
    {"slash", SDLK_SLASH},
    {"backslash", SDLK_BACKSLASH},
    {"kp_enter", SDLK_KP_ENTER},
    {"kp_plus", SDLK_KP_PLUS},
    {"kp_minus", SDLK_KP_MINUS},
    {"menu", SDLK_MENU},
}};

constexpr std::array<std::pair<Uint8, std::string_view>, 5> kMouse = {{
    {SDL_BUTTON_LEFT, "mouse_left"},
    {SDL_BUTTON_RIGHT, "mouse_right"},
    {SDL_BUTTON_MIDDLE, "mouse_middle"},
    {SDL_BUTTON_X1, "mouse_back"},
    {SDL_BUTTON_X2, "mouse_forward"},
}};

// Added by padInputName and taken off again by isPadInputName. It keeps the controller's "a" apart
// from the keyboard's "a".
constexpr std::string_view kPad = "pad_";

}  // namespace

bool isPadInputName(std::string_view name) {
    if (name.substr(0, kPad.size()) != kPad)
        return false;
    std::string_view rest = name.substr(kPad.size());
    // SDL treats the triggers as axes, so its button lookup below would refuse them.
    if (rest == "lefttrigger" || rest == "righttrigger")
        return true;
    // SDL wants a terminated string, which a view does not promise. The temporary copy lives until
    // the call has returned.
    return SDL_GameControllerGetButtonFromString(std::string(rest).c_str()) !=
           SDL_CONTROLLER_BUTTON_INVALID;
}

bool isMouseInputName(std::string_view name) {
    for (auto& [button, n] : kMouse)
        if (n == name)
            return true;
    return name == "wheel_up" || name == "wheel_down";
}

bool isInputName(std::string_view name) {
    if (name.size() == 1)
        return (name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9');
    for (const NamedKey& k : kNamedKeys)
        if (k.name == name)
            return true;
    return isMouseInputName(name) || isPadInputName(name);
}

std::string keyInputName(SDL_Keycode key) {
    // SDL's codes for these keys are their character codes, so the cast is enough: SDLK_7 is 55,
    // which is '7'.
    if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9))
        return std::string(1, static_cast<char>(key));
    for (const NamedKey& k : kNamedKeys)
        if (k.code == key)
            return std::string(k.name);
    // A key outside the ranges and the table has no name, and the caller must expect the empty
    // string.
    return {};
}

std::string mouseInputName(Uint8 button) {
    for (auto& [b, n] : kMouse)
        if (b == button)
            return std::string(n);
    return {};
}

std::string padInputName(SDL_GameControllerButton button) {
    // SDL gives null for a button it has no name for, and building a std::string from null is
    // undefined.
    const char* name = SDL_GameControllerGetStringForButton(button);
    return name ? std::string(kPad) + name : std::string();
}

}  // namespace wattle

/*
 * Turns the short names of inputs and the labels of bindings into text for a player. Each lookup
 * tries a table for an exact match first and otherwise rewrites the name by rule, so an unlisted
 * name still gives something readable. Nothing is kept between calls, and the results are new
 * strings that do not depend on the argument's lifetime.
 */
#include "engine/input/InputNames.h"

#include <cctype>

namespace wattle {

namespace {

// Both views point at string literals, so the tables are built at compile time and own no memory.
struct Named {
    std::string_view name, human;
};

constexpr Named kNames[] = {
    {"mouse_left", "Left mouse button"},
    {"mouse_right", "Right mouse button"},
    {"mouse_middle", "Middle mouse button"},
    {"mouse_back", "Mouse back button"},
    {"mouse_forward", "Mouse forward button"},
    {"wheel_up", "Wheel up"},
    {"wheel_down", "Wheel down"},
    {"up", "Up arrow"},
    {"down", "Down arrow"},
    {"left", "Left arrow"},
    {"right", "Right arrow"},
    {"return", "Enter"},
    {"backquote", "Backquote"},
    {"pageup", "Page up"},
    {"pagedown", "Page down"},
    {"capslock", "Caps lock"},
    {"leftbracket", "Left bracket"},
    {"rightbracket", "Right bracket"},
    {"kp_enter", "Keypad Enter"},
    {"kp_plus", "Keypad plus"},
    {"kp_minus", "Keypad minus"},
    {"pad_a", "A button"},
    {"pad_b", "B button"},
    {"pad_x", "X button"},
    {"pad_y", "Y button"},
    {"pad_start", "Start button"},
    {"pad_back", "Back button"},
    {"pad_guide", "Guide button"},
    {"pad_leftshoulder", "Left shoulder"},
    {"pad_rightshoulder", "Right shoulder"},
    {"pad_lefttrigger", "Left trigger"},
    {"pad_righttrigger", "Right trigger"},
    {"pad_leftstick", "Left stick press"},
    {"pad_rightstick", "Right stick press"},
    {"pad_dpup", "D-pad up"},
    {"pad_dpdown", "D-pad down"},
    {"pad_dpleft", "D-pad left"},
    {"pad_dpright", "D-pad right"},
};

// Matched whole, with case, space and sign. Without a row, "Move Vertical +" would come out of
// humanBindingLabel unchanged.
constexpr Named kLabels[] = {
    {"Move Vertical +", "Move forward"},
    {"Move Vertical -", "Move back"},
    {"Move Horizontal -", "Move left"},
    {"Move Horizontal +", "Move right"},
};

// "capslock" -> "Capslock", "f5" -> "F5", "pad_misc1" -> "Misc1": the first letter up, the
// underscores as spaces.
std::string capitalised(std::string_view name) {
    // substr shortens itself on a name under four characters, so short names such as "f5" pass
    // through here unharmed.
    if (name.substr(0, 4) == "pad_")
        name.remove_prefix(4);
    std::string out(name);
    for (char& c : out)
        if (c == '_')
            c = ' ';
    // A bare "pad_" is empty by now, hence the check. The cast matters because toupper is
    // undefined for a negative char.
    if (!out.empty())
        out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

}  // namespace

std::string humanInputName(std::string_view name) {
    for (const Named& n : kNames)
        if (n.name == name)
            return std::string(n.human);
    return capitalised(name);
}

std::string humanInputList(const std::vector<std::string>& names, std::string_view none) {
    std::string out;
    // The separator goes in only once there is text before it: "w" and "up" give "W / Up arrow".
    for (const std::string& n : names) out += (out.empty() ? "" : " / ") + humanInputName(n);
    return out.empty() ? std::string(none) : out;
}

std::string humanBindingLabel(std::string_view label) {
    for (const Named& n : kLabels)
        if (n.name == label)
            return std::string(n.human);
    // "SwapWeapon" -> "Swap weapon"
    std::string out;
    for (std::size_t i = 0; i < label.size(); ++i) {
        char c = label[i];
        bool upper = std::isupper(static_cast<unsigned char>(c));
        // Only a capital right after a small letter starts a new word, so the V in "Move Vertical"
        // stays as it is. The test reads the label, not the output, so a letter lowered here does
        // not affect the next one.
        if (upper && i > 0 && std::islower(static_cast<unsigned char>(label[i - 1]))) {
            out += ' ';
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        out += c;
    }
    return out;
}

}  // namespace wattle

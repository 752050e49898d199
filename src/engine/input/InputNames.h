#pragma once
// What a player reads for an input or a binding: "Left mouse button" for mouse_left, "Right
// trigger" for pad_righttrigger, "Up arrow" for up, "Move forward" for "Move Vertical +". The
// bindings file keeps the short names; only the interface shows these.
#include <string>
#include <string_view>
#include <vector>

namespace wattle {

std::string humanInputName(std::string_view name);
// Several inputs of one binding, "W / Up arrow"; `none` when there are none.
std::string humanInputList(const std::vector<std::string>& names, std::string_view none);
std::string humanBindingLabel(std::string_view label);

}  // namespace wattle

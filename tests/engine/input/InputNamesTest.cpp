// The names a player reads for inputs and bindings.
#include <gtest/gtest.h>

#include "engine/input/InputNames.h"

namespace wattle::test {
namespace {

// Checks the functions that turn input ids, lists of ids and binding labels into words, comparing
// each result with the exact text expected.
TEST(InputNames, InputsAndBindingsReadAsWords) {
    const std::pair<const char*, const char*> inputs[] = {
        {"mouse_left", "Left mouse button"},
        {"pad_righttrigger", "Right trigger"},
        {"w", "W"},
        {"up", "Up arrow"},
        {"pad_a", "A button"},
        {"wheel_down", "Wheel down"},
        {"f5", "F5"},
        {"pad_misc1", "Misc1"},
        {"escape", "Escape"},
    };
    for (auto [name, human] : inputs) EXPECT_EQ(humanInputName(name), human) << name;
    // Ids are worded one by one, in the order given, and joined with " / "; the second argument is
    // the text for an empty list.
    EXPECT_EQ(humanInputList({"w", "up"}, "no key"), "W / Up arrow");
    EXPECT_EQ(humanInputList({}, "no button"), "no button");

    const std::pair<const char*, const char*> labels[] = {
        {"SwapWeapon", "Swap weapon"},
        {"Fire", "Fire"},
        {"Move Vertical +", "Move forward"},
        {"Move Horizontal -", "Move left"},
    };
    // Axis labels lose their sign: "Move Vertical +" becomes "Move forward".
    for (auto [label, human] : labels) EXPECT_EQ(humanBindingLabel(label), human) << label;
}

}  // namespace
}  // namespace wattle::test

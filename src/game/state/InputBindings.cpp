// The game's default bindings for the action-input player "Player0". The player's own changes
// are kept in bindings.json beside the preferences and read over these.
#include "engine/app/StartHooks.h"
#include "engine/core/World.h"
#include "engine/input/InputDevices.h"

namespace wattle {
namespace {

BindingSet defaultBindings() {
    BindingSet set;
    set.player = "Player0";
    set.moveX = "Move Horizontal";
    set.moveY = "Move Vertical";
    set.lookX = "Mouse X";
    set.lookY = "Mouse Y";
    set.bindings = {
        {"Fire", 0, {"mouse_left", "pad_righttrigger"}},
        {"Reload", 0, {"r", "pad_x"}},
        {"Grenade", 0, {"g", "pad_lefttrigger"}},
        {"SwapWeapon",
         0,
         {"q", "wheel_up", "wheel_down", "pad_y", "pad_leftshoulder", "pad_rightshoulder"}},
        // B is Pause too, so it backs out of the pause panel the way Escape does; so is a
        // phone's Back button.
        {"Pause", 0, {"escape", "p", "pad_start", "pad_b", "back"}},
        {"Move Vertical", 1, {"w", "up"}},
        {"Move Vertical", -1, {"s", "down"}},
        {"Move Horizontal", -1, {"a", "left"}},
        {"Move Horizontal", 1, {"d", "right"}},
    };
    // The knife and the guns read "Fire1" where the pistol reads "Fire": one trigger for both.
    set.mirrors = {{"Fire1", "Fire"}};
    // Touch: stick on the left half, look on the right, buttons under the right thumb.
    set.touchButtons = {
        {"Fire", {0.82f, 0.60f, 0.15f, 0.25f}, true}, {"Reload", {0.68f, 0.74f, 0.11f, 0.18f}},
        {"Grenade", {0.68f, 0.52f, 0.11f, 0.18f}},    {"SwapWeapon", {0.85f, 0.36f, 0.11f, 0.18f}},
        {"Pause", {0.90f, 0.03f, 0.08f, 0.13f}},
    };
    // The look sensitivity and the stick dead zone are the options page's, kept in the
    // settings file; the bindings file holds the bindings only.
    set.lookSettingsInFile = false;
    return set;
}

const bool registered = registerStartHook(
    "input bindings", [](World& world) { InputDevices::of(world).setDefaults(defaultBindings()); });

}  // namespace
}  // namespace wattle

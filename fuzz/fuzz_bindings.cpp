// The player's bindings file as found on disk. Whatever it holds, reading it never crashes; a
// file that is refused gives a reason and leaves the bindings as they were; an accepted one keeps
// every look setting in its range, and writes out and reads back to the same bindings.
#include <cmath>

#include "FuzzSupport.h"
#include "engine/input/Bindings.h"
#include "engine/input/KeyNames.h"

using namespace wattle;

namespace {

// Defaults shaped like the game's: actions, both sides of two axes, a mirror and touch buttons.
const BindingSet& defaults() {
    static const BindingSet set = [] {
        BindingSet s;
        s.player = "Player0";
        s.moveX = "Move Horizontal";
        s.moveY = "Move Vertical";
        s.lookX = "Mouse X";
        s.lookY = "Mouse Y";
        s.bindings = {
            {"Fire", 0, {"mouse_left", "pad_righttrigger"}},
            {"Reload", 0, {"r", "pad_x"}},
            {"SwapWeapon", 0, {"q", "wheel_up", "wheel_down"}},
            {"Pause", 0, {"escape", "pad_start"}},
            {"Move Vertical", 1, {"w", "up"}},
            {"Move Vertical", -1, {"s", "down"}},
            {"Move Horizontal", -1, {"a", "left"}},
            {"Move Horizontal", 1, {"d", "right"}},
        };
        s.mirrors = {{"Fire1", "Fire"}};
        s.touchButtons = {{"Fire", {0.82f, 0.6f, 0.15f, 0.25f}}};
        return s;
    }();
    return set;
}

bool inRange(float v, float lo, float hi) {
    return std::isfinite(v) && v >= lo && v <= hi;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::asText(data, size));
    // What the player had before: refusing the file must leave it as it was.
    BindingSet before = defaults();
    before.mouseSensitivity = 0.5f;
    BindingSet out = before;
    Result<BindingSet> read = readBindings(text, defaults());
    if (!read) {
        if (read.error().empty())
            fuzz::broken("a refused bindings file gave no reason");
        if (!(out == before))
            fuzz::broken("a refused bindings file changed the bindings");
        return 0;
    }
    out = std::move(*read);
    for (float v : {out.mouseSensitivity, out.stickSensitivity, out.touchSensitivity})
        if (!inRange(v, kMinSensitivity, kMaxSensitivity))
            fuzz::broken("an accepted sensitivity is out of its range");
    if (!inRange(out.deadZone, 0, kMaxDeadZone))
        fuzz::broken("an accepted dead zone is out of its range");
    for (const Binding& b : out.bindings)
        for (const std::string& input : b.inputs)
            if (!isInputName(input))
                fuzz::broken("an accepted binding holds no key or button name");
    if (out.player != defaults().player || out.mirrors != defaults().mirrors ||
        out.touchButtons != defaults().touchButtons)
        fuzz::broken("the file changed what it cannot hold");
    Result<BindingSet> reread = readBindings(writeBindings(out), defaults());
    if (!reread)
        fuzz::broken("written bindings read back as refused");
    BindingSet again = reread ? *reread : before;
    if (!(again == out))
        fuzz::broken("written bindings read back differently");
    return 0;
}

#pragma once
// What the interface draws this frame, in screen pixels (origin top left, y down), back to front.
// Built from the widgets without any graphics calls, so layout is tested headless.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace wattle {

struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;  // top-left corner and size, pixels
    bool contains(float px, float py) const {
        return px >= x && px < x + w && py >= y && py < y + h;
    }
    float cx() const { return x + w / 2; }
    float cy() const { return y + h / 2; }
};

struct DrawCommand {
    enum class Kind { Rect, Text, Ring };
    Kind kind = Kind::Rect;
    ScreenRect rect;
    Color color;
    float radius = 0;     // rounded corners (Rect), pixels
    float outline = 0;    // outline thickness (Rect), pixels; 0 = none
    Color outlineColor;   //
    std::string text;     // Text: markup already resolved into one run
    float pixelSize = 0;  // Text: glyph height
    bool bold = false;    // Text
    bool italic = false;  // Text
    float fraction = 0;   // Ring: filled part, clockwise from the top
    float thickness = 0;  // Ring: pixels
    std::string source;   // the object path, for tests and diagnostics
};

using DrawList = std::vector<DrawCommand>;

}  // namespace wattle

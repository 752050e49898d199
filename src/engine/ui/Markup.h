#pragma once
// The inline markup of rich-text labels: <b>, <i>, <color=#rrggbb> (or #rrggbbaa) and <size=N>,
// nested and closed by </b>, </i>, </color>, </size>. Unknown or broken tags stay as text, as a
// label author would see them.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace wattle {

struct TextRun {
    std::string text;
    Color color;
    float size = 0;  // reference pixels
    bool bold = false;
    bool italic = false;
};

std::vector<TextRun> parseMarkup(std::string_view text, Color color, float size, bool bold);

}  // namespace wattle

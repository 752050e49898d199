#include "engine/render/QualitySettings.h"

#include <array>

#include "engine/core/Math.h"

namespace wattle {

QualitySettings qualitySettings(int level) {
    // Shadow size, soft, MSAA, render scale, draw distance (m), ground lit a pixel. The default
    // (2) keeps a phone's budget: soft shadows, 80 % of the window's width and height (scaled up),
    // no MSAA; the top levels spend on edges and range; the lowest lights the ground a vertex.
    static const std::array<QualitySettings, 6> table{{
        {0, false, 0, 0.5f, 70, false},
        {512, false, 0, 0.7f, 90},
        {1024, true, 0, 0.8f, 110},
        {2048, true, 2, 1.0f, 140},
        {2048, true, 4, 1.0f, 170},
        {4096, true, 4, 1.0f, 220},
    }};
    return table[static_cast<std::size_t>(clampValue(level, 0, 5))];
}

}  // namespace wattle

#pragma once
// What the heads-up display's counter labels share: the format rule and the label look-up.
#include <string>
#include <string_view>

namespace wattle {

// `display` with "{0}" replaced by `value` in decimal.
inline std::string hudFormat(std::string_view display, int value) {
    std::string out(display);
    std::size_t at = out.find("{0}");
    if (at != std::string::npos)
        out.replace(at, 3, std::to_string(value));
    return out;
}

}  // namespace wattle

#pragma once
// A hash of the numbers that shape a collider, so a change made by game code is noticed.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace wattle {

inline std::size_t mixShapeKey(std::size_t h, float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return (h ^ bits) * 1099511628211ull;
}

inline std::size_t shapeKeyOf(std::initializer_list<float> values) {
    std::size_t h = 14695981039346656037ull;
    for (float v : values) h = mixShapeKey(h, v);
    return h;
}

}  // namespace wattle

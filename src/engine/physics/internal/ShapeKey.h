#pragma once
// A hash of the numbers that shape a collider, so a change made by game code is noticed.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace wattle {

inline std::uint64_t mixShapeKey(std::uint64_t h, float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return (h ^ bits) * 1099511628211ull;
}

inline std::uint64_t shapeKeyOf(std::initializer_list<float> values) {
    std::uint64_t h = 14695981039346656037ull;  // 64 bits on every target, wasm32 too
    for (float v : values) h = mixShapeKey(h, v);
    return h;
}

}  // namespace wattle

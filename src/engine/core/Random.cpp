/*
 * Draws numbers from one seeded Mersenne Twister, so the same seed and order of calls repeat the
 * same values.
 */
#include "engine/core/Random.h"

namespace wattle {

void Random::setSeed(std::uint32_t seed) {
    seed_ = seed;
    engine_.seed(seed);
}

float Random::range(float a, float b) {
    // 2^24 + 1 evenly spaced steps from 0 to 1, both included.
    constexpr std::uint32_t kSteps = 1u << 24;
    std::uint32_t k = std::uniform_int_distribution<std::uint32_t>(0, kSteps)(engine_);
    float t = static_cast<float>(k) / static_cast<float>(kSteps);
    return a + (b - a) * t;
}

int Random::range(int a, int b) {
    // An empty range returns without drawing, so it does not advance the sequence.
    if (b <= a)
        return a;
    return std::uniform_int_distribution<int>(a, b - 1)(engine_);
}

}  // namespace wattle

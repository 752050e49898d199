#pragma once
#include <cstdint>
#include <random>

namespace wattle {

// The host's one uniform generator.
class Random {
public:
    explicit Random(std::uint32_t seed = 1) { setSeed(seed); }
    void setSeed(std::uint32_t seed);
    std::uint32_t seed() const { return seed_; }
    // A real from a to b; both ends can come out.
    float range(float a, float b);
    // An integer from a up to b; b itself never comes out (a when b <= a).
    int range(int a, int b);
    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937 engine_;
    std::uint32_t seed_ = 1;
};

}  // namespace wattle

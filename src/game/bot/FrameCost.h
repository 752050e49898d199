#pragma once
// Frame costs kept as a histogram of 1 % wide buckets from 1 microsecond to 10 seconds, so a run
// of any length holds the same small memory and still gives its median and 99th percentile.
#include <array>
#include <cstdint>

namespace wattle {

class FrameCost {
public:
    void add(double seconds);
    std::uint64_t count() const { return count_; }
    // The cost that fraction q of the frames did not exceed (nearest rank), in seconds; 0 for no
    // frames. Exact to the bucket's 1 %.
    double quantile(double q) const;

private:
    static constexpr int kBuckets = 1621;  // ln(1e7) / ln(1.01): 1 us .. 10 s
    std::array<std::uint64_t, kBuckets> buckets_{};
    std::uint64_t count_ = 0;
};

}  // namespace wattle

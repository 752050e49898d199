/*
 * Sorts costs into logarithmic buckets and reads quantiles back by counting up from the cheapest.
 */
#include "game/bot/FrameCost.h"

#include <algorithm>
#include <cmath>

namespace wattle {

namespace {
constexpr double kFloor = 1e-6;  // seconds, the first bucket's lower edge
const double kStep = std::log(1.01);
}  // namespace

void FrameCost::add(double seconds) {
    // A cost of 1 ms gives ln(1000) / ln(1.01) = 694.2, bucket 694; costs outside the range land
    // in the end buckets.
    double x = seconds > kFloor ? std::log(seconds / kFloor) / kStep : 0;
    int i = std::clamp(static_cast<int>(x), 0, kBuckets - 1);
    buckets_[static_cast<std::size_t>(i)] += 1;
    count_ += 1;
}

double FrameCost::quantile(double q) const {
    if (count_ == 0)
        return 0;
    auto rank = static_cast<std::uint64_t>(std::ceil(q * static_cast<double>(count_)));
    // Five frames at q 0.5 give rank 3; q 0 is raised to rank 1.
    rank = std::clamp<std::uint64_t>(rank, 1, count_);
    std::uint64_t seen = 0;
    for (int i = 0; i < kBuckets; ++i) {
        seen += buckets_[static_cast<std::size_t>(i)];
        if (seen >= rank)  // the bucket's middle (geometric)
            return kFloor * std::exp((i + 0.5) * kStep);
    }
    return kFloor * std::exp(kBuckets * kStep);
}

}  // namespace wattle

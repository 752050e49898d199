#include <gtest/gtest.h>

#include "engine/core/Random.h"

namespace wattle::test {
namespace {

TEST(RandomTest, RealsMayTakeBothEndsAndIntegersNeverTheUpperOne) {
    Random r(7);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 200000; ++i) {
        float f = r.range(0.0f, 1.0f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
        // Both ends come out with the same chance as any inner step; a narrow band shows it.
        int k = r.range(0, 3);
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 3);
        sawLow = sawLow || k == 0;
        sawHigh = sawHigh || k == 2;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty integer range gives its lower end.
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, 2), 5);
    // The real range reaches its ends: with a range of 2^24 + 1 values, 2^26 draws see both.
    Random ends(3);
    bool zero = false, one = false;
    for (int i = 0; i < (1 << 26) && !(zero && one); ++i) {
        float f = ends.range(0.0f, 1.0f);
        zero = zero || f == 0.0f;
        one = one || f == 1.0f;
    }
    EXPECT_TRUE(zero);
    EXPECT_TRUE(one);
}

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
    Random a(42), b(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.range(0, 1000), b.range(0, 1000));
    a.setSeed(42);
    Random c(42);
    EXPECT_EQ(a.range(0.0f, 360.0f), c.range(0.0f, 360.0f));
}

}  // namespace
}  // namespace wattle::test

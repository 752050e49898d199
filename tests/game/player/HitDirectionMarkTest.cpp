// The hit-direction mark: the edge towards the hurt lights, the others share only what lies their
// way, and it is gone once its fade has run.
#include <gtest/gtest.h>

#include "game/player/HitDirectionMark.h"

namespace wattle::test {
namespace {

TEST(HitDirectionMark, TheEdgesShareTheDirectionAndFadeWithTime) {
    struct Case {
        const char* what;
        float right, ahead, ago;
        float front, rightEdge, back, left;
    };
    const float s = 0.8f, h = 0.8f * 0.70710678f;
    const Case cases[] = {
        {"ahead", 0, 5, 0, s, 0, 0, 0},
        {"to the right", 3, 0, 0, 0, s, 0, 0},
        {"behind", 0, -2, 0, 0, 0, s, 0},
        {"behind and to the left", -4, -4, 0, 0, 0, h, h},
        {"half faded", 1, 0, 0.5f, 0, s / 2, 0, 0},
        {"faded out", 1, 0, 1.2f, 0, 0, 0, 0},
        {"at the player's feet", 0, 0, 0, s, s, s, s},
    };
    for (const Case& c : cases) {
        float a[4];
        HitDirectionMark::edgeAlphas(c.right, c.ahead, c.ago, 1, s, a);
        EXPECT_NEAR(a[0], c.front, 1e-4f) << c.what;
        EXPECT_NEAR(a[1], c.rightEdge, 1e-4f) << c.what;
        EXPECT_NEAR(a[2], c.back, 1e-4f) << c.what;
        EXPECT_NEAR(a[3], c.left, 1e-4f) << c.what;
    }
}

}  // namespace
}  // namespace wattle::test

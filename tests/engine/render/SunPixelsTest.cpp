// The rectangle the sky's glow is worked out in: it must hold every pixel the glow reaches (the
// rest of the sky is drawn without it), for a sun anywhere in view, at a corner, just out of it,
// and reaching round beside or behind the eye.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/SkyPass.h"

namespace wattle::test {
namespace {

TEST(SunPixels, HoldEveryPixelTheGlowReaches) {
    constexpr int kWidth = 320, kHeight = 180;
    const float tanY = std::tan(30 * kDegToRad), tanX = tanY * kWidth / kHeight;
    struct Case {
        const char* what;
        float yaw, pitch;  // of the camera, degrees, the sun 35 degrees up to the north
        bool bounded;      // false: the glow may reach anywhere
        bool inView;
    };
    const Case cases[] = {
        {"looking at it", 0, 35, true, true},
        {"level, below it", 0, 0, true, true},
        {"turned so it is at a corner", 40, 10, true, true},
        {"looking down, the sun above the view", 0, -20, true, false},
        {"looking straight down", 0, -90, false, false},
        {"beside the eye", 90, 0, false, false},
    };
    const Vec3 sun = Vec3{0, std::sin(35 * kDegToRad), std::cos(35 * kDegToRad)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float yaw = c.yaw * kDegToRad, pitch = c.pitch * kDegToRad;
        Vec3 forward{std::sin(yaw) * std::cos(pitch), std::sin(pitch),
                     std::cos(yaw) * std::cos(pitch)};
        Vec3 right = cross(Vec3::up(), forward).normalized();
        Vec3 up = cross(forward, right);
        std::optional<PixelRect> r =
            sunPixels(forward, right, up, tanX, tanY, sun, kWidth, kHeight);
        ASSERT_EQ(r.has_value(), c.bounded);
        if (!r)
            continue;
        int glowing = 0, outside = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                float nx = (x + 0.5f) / kWidth * 2 - 1, ny = (y + 0.5f) / kHeight * 2 - 1;
                Vec3 d = (forward + right * (nx * tanX) + up * (ny * tanY)).normalized();
                if (dot(d, sun) <= 0.98f)
                    continue;
                ++glowing;
                if (x < r->x || x >= r->x + r->w || y < r->y || y >= r->y + r->h)
                    ++outside;
            }
        EXPECT_EQ(outside, 0);
        EXPECT_EQ(glowing > 0, c.inView);
        EXPECT_EQ(r->w > 0, c.inView);
        // Near the middle of the view the rectangle is a small part of the picture.
        if (c.pitch == 35) {
            EXPECT_LT(r->w * r->h, kWidth * kHeight / 4);
        }
    }
}

}  // namespace
}  // namespace wattle::test

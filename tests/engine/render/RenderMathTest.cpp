// Camera matrices and culling: what the camera looks at lands in the picture where it should, and
// only what lies outside the view is dropped.
#include <gtest/gtest.h>

#include "engine/render/Frustum.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderMath.h"

namespace wattle::test {
namespace {

TEST(RenderMath, TheViewPutsForwardInTheMiddleRightOnTheRightAndUpAtTheTop) {
    // An eye turned 90 degrees about y looks along +x; its right is -z.
    Quat turn = Quat::fromEuler(0, 90, 0);
    Vec3 eye{1, 2, 3};
    Mat4 vp = Mat4::perspective(60, 1.5f, 0.1f, 100) * Mat4::view(eye, turn);
    struct Case {
        Vec3 offset;  // from the eye, in the eye's frame
        float x, y;   // expected sign of the normalised device coordinate (0: centre)
    };
    const Case cases[] = {{{0, 0, 10}, 0, 0},
                          {{3, 0, 10}, 1, 0},
                          {{-3, 0, 10}, -1, 0},
                          {{0, 3, 10}, 0, 1},
                          {{0, -3, 10}, 0, -1}};
    for (const Case& c : cases) {
        Vec3 ndc = vp.transformPoint(eye + turn * c.offset);
        auto sign = [](float v) { return std::abs(v) < 1e-4f ? 0.0f : (v > 0 ? 1.0f : -1.0f); };
        EXPECT_EQ(sign(ndc.x), c.x) << c.offset.x << "," << c.offset.y;
        EXPECT_EQ(sign(ndc.y), c.y) << c.offset.x << "," << c.offset.y;
        EXPECT_GT(ndc.z, -1);
        EXPECT_LT(ndc.z, 1);
    }
    // Behind the eye is outside the depth range.
    auto back = vp.transform4(eye + turn * Vec3{0, 0, -5});
    EXPECT_LT(back[3], 0);
}

TEST(RenderMath, TrsScalesAlongTheObjectsOwnAxesBeforeTurning) {
    Mat4 m = Mat4::trs({1, 0, 0}, Quat::fromEuler(0, 90, 0), {2, 1, 1});
    Vec3 p = m.transformPoint({1, 0, 0});  // the object's +x, stretched to 2, turned to -z
    EXPECT_NEAR(p.x, 1, 1e-5f);
    EXPECT_NEAR(p.z, -2, 1e-5f);
}

TEST(Frustum, KeepsSpheresInsideOrTouchingAndDropsThoseWhollyOutside) {
    Mat4 vp = Mat4::perspective(60, 1, 0.5f, 50) * Mat4::view({0, 0, 0}, Quat::identity());
    Frustum f(vp);
    struct Case {
        Vec3 centre;
        float radius;
        bool seen;
    };
    const Case cases[] = {
        {{0, 0, 10}, 0.5f, true},     // straight ahead
        {{0, 0, -10}, 0.5f, false},   // behind
        {{0, 0, 60}, 1, false},       // past the far plane
        {{0, 0, 60}, 15, true},       // reaching back over it
        {{30, 0, 10}, 1, false},      // far to the right
        {{7, 0, 10}, 2, true},        // straddling the right edge
        {{0, 0, 0.4f}, 0.2f, true},   // through the near plane (0.5)
        {{0, 0, 0.2f}, 0.2f, false},  // wholly before it
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.intersectsSphere(c.centre, c.radius), c.seen)
            << c.centre.x << "," << c.centre.z << " r" << c.radius;
}

TEST(QualitySettings, CostRisesWithTheLevelAndTheEndsAreClamped) {
    QualitySettings lowest = qualitySettings(0), normal = qualitySettings(2);
    EXPECT_EQ(lowest.shadowMapSize, 0);  // no shadows at the lowest level
    EXPECT_GT(normal.shadowMapSize, 0);
    EXPECT_TRUE(normal.softShadows);
    for (int level = 1; level < 6; ++level) {
        QualitySettings a = qualitySettings(level - 1), b = qualitySettings(level);
        EXPECT_GE(b.shadowMapSize, a.shadowMapSize) << level;
        EXPECT_GE(b.msaaSamples, a.msaaSamples) << level;
        EXPECT_GE(b.renderScale, a.renderScale) << level;
        EXPECT_GT(b.drawDistance, a.drawDistance) << level;
    }
    EXPECT_EQ(qualitySettings(-3).drawDistance, lowest.drawDistance);
    EXPECT_EQ(qualitySettings(99).drawDistance, qualitySettings(5).drawDistance);
}

}  // namespace
}  // namespace wattle::test

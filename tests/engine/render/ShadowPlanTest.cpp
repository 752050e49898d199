// The sun's map is drawn anew at most 60 times a second: a frame that comes sooner reuses the
// drawing before, with that drawing's view, unless the map, the sun, the shadow mode or the view
// have changed since; a reuse never becomes the drawing later frames reuse.
#include <gtest/gtest.h>

#include "engine/render/FrameSetup.h"

namespace wattle::test {
namespace {

using Clock = std::chrono::steady_clock;

FrameView aimed(Vec3 centre) {
    FrameView f;
    f.shadowMode = 2;
    f.costly.shadowMapSize = 1024;
    f.sunDir = Vec3{0.3f, 0.9f, 0.3f}.normalized();
    f.shadowCentre = centre;
    f.lightViewProj = Mat4::trs(centre, Quat::identity(), Vec3::one());
    return f;
}

TEST(ShadowPlan, ASoonerFrameReusesTheDrawingBeforeUnlessSomethingChanged) {
    struct Case {
        const char* what;
        int afterMicroseconds;
        void (*change)(FrameView&);
        bool reused;
    } cases[] = {
        {"a frame 8 ms later", 8000, [](FrameView&) {}, true},
        {"a frame 17 ms later", 17000, [](FrameView&) {}, false},
        {"the view moved half a unit", 8000, [](FrameView& f) { f.shadowCentre.x += 0.5f; }, true},
        {"the view moved a unit", 8000, [](FrameView& f) { f.shadowCentre.x += 1.0f; }, false},
        {"a bigger map", 8000, [](FrameView& f) { f.costly.shadowMapSize = 2048; }, false},
        {"hard shadows", 8000, [](FrameView& f) { f.shadowMode = 1; }, false},
        {"the sun moved", 8000,
         [](FrameView& f) {
             f.sunDir = Vec3{0, 1, 0};
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShadowDrawings last;
        Clock::time_point t0 = Clock::now();
        FrameView first = aimed({10, 0, 10});
        planShadows(last, first, t0);
        EXPECT_EQ(first.reuseDrawing, 0u);
        ASSERT_NE(first.shadowDrawing, 0u);

        FrameView next = aimed({10, 0, 10});
        c.change(next);
        next.lightViewProj = Mat4::trs(next.shadowCentre, Quat::identity(), Vec3::one());
        planShadows(last, next, t0 + std::chrono::microseconds(c.afterMicroseconds));
        if (c.reused) {
            EXPECT_EQ(next.reuseDrawing, first.shadowDrawing);
            EXPECT_EQ(next.reuseLightViewProj.m, first.lightViewProj.m);
            EXPECT_EQ(next.shadowDrawing, 0u);  // drawn only if the GL lost the one before
        } else {
            EXPECT_EQ(next.reuseDrawing, 0u);
            EXPECT_GT(next.shadowDrawing, first.shadowDrawing);
        }
    }
}

TEST(ShadowPlan, ReusesCountFromTheLastDrawingAnewAndNoShadowsPlanNothing) {
    ShadowDrawings last;
    Clock::time_point t = Clock::now();
    FrameView a = aimed({}), b = aimed({}), c = aimed({});
    planShadows(last, a, t);
    planShadows(last, b, t + std::chrono::milliseconds(8));
    // 16 ms after the first drawing, though only 8 after the reuse: drawn anew.
    planShadows(last, c, t + std::chrono::milliseconds(17));
    EXPECT_EQ(b.reuseDrawing, a.shadowDrawing);
    EXPECT_EQ(c.reuseDrawing, 0u);
    EXPECT_GT(c.shadowDrawing, a.shadowDrawing);

    FrameView none = aimed({});
    none.shadowMode = 0;
    planShadows(last, none, t + std::chrono::milliseconds(18));
    EXPECT_EQ(none.reuseDrawing, 0u);
    EXPECT_EQ(none.shadowDrawing, 0u);
}

}  // namespace
}  // namespace wattle::test

// The 3D picture's size held to the display's frame rate: late frames shrink it step by step to
// its floor, frames in time grow it back slowly, a size that came late is tried again ever more
// rarely, and a stall (a hidden page) is not taken for a slow frame.
#include <gtest/gtest.h>

#include "engine/render/RenderScaleGovernor.h"

namespace wattle::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Feeds `seconds` of frames, each `each` long.
float run(RenderScaleGovernor& g, float each, float seconds) {
    for (float t = 0; t < seconds; t += each) g.frame(each);
    return g.factor();
}

TEST(RenderScaleGovernor, LateFramesShrinkThePictureToItsFloorAndFramesInTimeGrowItBack) {
    RenderScaleGovernor g(kFrame);
    EXPECT_FLOAT_EQ(run(g, kFrame, 5), 1.0f);            // in time at full size: stays
    EXPECT_NEAR(run(g, kFrame * 2, 0.6f), 0.9f, 1e-4f);  // one judged window late: one step
    EXPECT_NEAR(run(g, kFrame * 2, 10), RenderScaleGovernor::kLowest, 1e-4f);
    EXPECT_NEAR(run(g, kFrame * 4, 10), RenderScaleGovernor::kLowest, 1e-4f);  // never below
    // Back in time: one step after three seconds, not at once.
    EXPECT_NEAR(run(g, kFrame, 2), RenderScaleGovernor::kLowest, 1e-4f);
    EXPECT_NEAR(run(g, kFrame, 2), RenderScaleGovernor::kLowest + RenderScaleGovernor::kStep,
                1e-4f);
    EXPECT_NEAR(run(g, kFrame, 30), 1.0f, 1e-4f);
}

TEST(RenderScaleGovernor, ASizeThatCameLateIsTriedAgainEverMoreRarely) {
    // A device that keeps time at 0.9 but not at 1: each return to 1 waits twice as long.
    RenderScaleGovernor g(kFrame);
    auto frameAt = [](float factor) { return factor > 0.95f ? kFrame * 1.5f : kFrame; };
    float seconds = 0;
    int returns = 0;
    float previous = g.factor();
    while (seconds < 60) {
        g.frame(frameAt(g.factor()));
        seconds += frameAt(previous);
        if (g.factor() > 0.95f && previous < 0.95f)
            ++returns;
        previous = g.factor();
    }
    // 6, 12, 24 s waits (after the first 3 s one) fit in a minute; without the back-off there
    // would be a return every 3.5 s or so.
    EXPECT_GE(returns, 2);
    EXPECT_LE(returns, 4);
}

TEST(RenderScaleGovernor, AStallIsNotASlowFrame) {
    RenderScaleGovernor g(kFrame);
    for (int i = 0; i < 20; ++i) g.frame(5.0f);  // a page hidden for seconds at a time
    g.frame(0);
    g.frame(-1);
    EXPECT_FLOAT_EQ(g.factor(), 1.0f);
}

TEST(RenderScaleGovernor, TheScaleDrawnStaysWithinHalfAndTheLevelsOwn) {
    struct Case {
        float level, factor, drawn;
    };
    const Case cases[] = {{1.0f, 1.0f, 1.0f}, {1.0f, 0.7f, 0.7f},  {1.0f, 0.5f, 0.5f},
                          {0.8f, 0.5f, 0.5f}, {0.8f, 0.9f, 0.72f}, {0.5f, 0.5f, 0.5f},
                          {0.4f, 0.5f, 0.4f}};
    for (const Case& c : cases)
        EXPECT_NEAR(RenderScaleGovernor::scaled(c.level, c.factor), c.drawn, 1e-5f)
            << c.level << " x " << c.factor;
}

}  // namespace
}  // namespace wattle::test

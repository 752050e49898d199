// Fades: linear in scaled time, held by a pause, carried down to the children, replaced by a new
// fade, and harmless when the object goes mid-fade.
#include "engine/anim/Tween.h"
#include "support/TestWorld.h"

namespace wattle::test {
namespace {

class Fades : public WorldTest {
protected:
    Tween& tween() { return Tween::of(*world); }
};

TEST_F(Fades, AFadeIsLinearInScaledTimeAndReachesItsTarget) {
    struct Case {
        float from, to, seconds;
        std::vector<std::pair<int, float>> at;  // frames of 0.1 s run, opacity then
    } cases[] = {
        {1, 0, 1, {{0, 1}, {3, 0.7f}, {10, 0}, {12, 0}}},
        {0.2f, 0.6f, 0.4f, {{2, 0.4f}, {4, 0.6f}}},
        {1, -3, 0, {{0, 0}}},  // no time: at once, clamped
    };
    for (const Case& c : cases) {
        SceneObject& o = world->createObject("Kit");
        SceneObject& child = world->createObject("Lid", &o);
        o.setOpacity(c.from);
        tween().fadeTo(o, c.to, c.seconds);
        int ran = 0;
        for (auto [frame, opacity] : c.at) {
            frames(frame - ran, 0.1f);
            ran = frame;
            EXPECT_NEAR(o.opacity(), opacity, 1e-4f) << c.seconds << " at frame " << frame;
            EXPECT_NEAR(child.worldOpacity(), opacity, 1e-4f) << "the children follow";
        }
        EXPECT_FALSE(tween().fading(o));
        world->destroy(o);
        frames(1);
    }
}

TEST_F(Fades, APauseHoldsAFadeAndANewFadeReplacesTheOld) {
    SceneObject& o = world->createObject("Kit");
    tween().fadeTo(o, 0, 1);
    frames(5, 0.1f);
    world->clock().setTimeScale(0);
    frames(20, 0.1f);
    EXPECT_NEAR(o.opacity(), 0.5f, 1e-4f);
    world->clock().setTimeScale(1);
    tween().fadeTo(o, 1, 0.5f);  // from 0.5 back up
    frames(5, 0.1f);
    EXPECT_NEAR(o.opacity(), 1, 1e-4f);
    frames(5, 0.1f);
    EXPECT_NEAR(o.opacity(), 1, 1e-4f) << "the first fade is gone";
}

TEST_F(Fades, AnObjectDestroyedMidFadeIsForgotten) {
    SceneObject& o = world->createObject("Kit");
    tween().fadeTo(o, 0, 1);
    frames(2, 0.1f);
    world->destroy(o);
    frames(20, 0.1f);
    SceneObject& next = world->createObject("Next");
    EXPECT_FALSE(tween().fading(next));
    EXPECT_FLOAT_EQ(next.opacity(), 1);
}

}  // namespace
}  // namespace wattle::test

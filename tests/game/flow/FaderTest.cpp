// The screen fader: the scene-start fade from black, the red and green flashes, the held red.
#include "engine/ui/Image.h"
#include "game/flow/SceneFadeInOut.h"
#include "support/TestWorld.h"

namespace wattle::test {
namespace {

constexpr Color kRed{1, 0, 0, 0.5f};

class Fader : public WorldTest {
protected:
    Fader() {
        SceneObject& o = world->createObject("Fader");
        image = &o.add<Image>();
        fader = &o.add<SceneFadeInOut>();
    }
    float alpha() const { return image->color.a; }
    // Frames until the overlay is disabled; -1 if it stays on for `limit` frames.
    int framesUntilClear(int limit, float dt = 1.0f / 60) {
        for (int i = 1; i <= limit; ++i) {
            frames(1, dt);
            if (!image->enabled())
                return i;
        }
        return -1;
    }
    Image* image;
    SceneFadeInOut* fader;
};

TEST_F(Fader, TheSceneStartsBlackAndClearsOnceAlphaIsDownToAFiftieth) {
    EXPECT_EQ(image->color, (Color{0, 0, 0, 1}));
    float last = 1;
    for (int i = 0; i < 600 && fader->sceneStartRunning(); ++i) {
        last = alpha();
        frames(1);
    }
    EXPECT_FALSE(fader->sceneStartRunning());
    EXPECT_FALSE(image->enabled());
    EXPECT_EQ(image->color, (Color{0, 0, 0, 0})) << "the last step snaps to transparent";
    // The step before the snap still showed more than 0.05.
    EXPECT_GT(last, 0.05f);
    EXPECT_NEAR(world->clock().time(), 2.0, 0.1) << "about two seconds at fadeSpeed 1.5";
}

TEST_F(Fader, ARedFlashRisesInOneStepThenFadesOutAndEnds) {
    frames(200);  // past the scene-start fade
    world->sendMessage(fader->object(), "FlashScreenRed");
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(image->color, kRed);
    frames(1);
    EXPECT_FLOAT_EQ(alpha(), 0.5f) << "the first step ends the rise, at 0.5 already";
    frames(1);
    EXPECT_LT(alpha(), 0.5f);
    int n = framesUntilClear(300);
    EXPECT_GT(n, 30);
    EXPECT_NE(n, -1) << "the flash never ended";
    EXPECT_FALSE(fader->flashingRed());
    EXPECT_EQ(image->color, (Color{0, 0, 0, 0}));

    // A frame delta of 0.2 s or more reaches each target in one step.
    world->sendMessage(fader->object(), "FlashScreenRed");
    EXPECT_EQ(framesUntilClear(2, 0.2f), 2);
}

TEST_F(Fader, RedCancelsGreenAndMessagesRestartAtHalfAlpha) {
    frames(200);
    world->sendMessage(fader->object(), "FlashScreenRed");
    frames(10);
    world->sendMessage(fader->object(), "FlashScreenGreen");
    EXPECT_EQ(image->color, (Color{0, 1, 0, 0.5f}));
    frames(1);
    EXPECT_FALSE(fader->flashingGreen()) << "a red flash cancels a green one";
    EXPECT_LT(alpha(), 0.5f);
    EXPECT_GT(image->color.g, 0.8f) << "the green fades out under the red step";

    frames(10);
    world->sendMessage(fader->object(), "FlashScreenRed");
    EXPECT_FLOAT_EQ(alpha(), 0.5f) << "a second red flash restarts at 0.5";
    frames(10);
    world->sendMessage(fader->object(), "ShowRed");
    EXPECT_EQ(image->color, kRed);
    frames(1);
    EXPECT_LT(alpha(), 0.5f) << "the running flash lowers it again";
    EXPECT_TRUE(fader->flashingRed());
}

TEST_F(Fader, AGreenFlashEndsOnItsOwnAndShowRedHoldsWithoutAFlash) {
    frames(200);
    world->sendMessage(fader->object(), "FlashScreenGreen");
    EXPECT_NE(framesUntilClear(300), -1);
    EXPECT_FALSE(fader->flashingGreen());

    world->sendMessage(fader->object(), "ShowRed");
    frames(60);
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(image->color, kRed) << "nothing moves a red without a flash";
}

TEST_F(Fader, FadesStandStillWhilePaused) {
    frames(30);
    float a = alpha();
    world->clock().setTimeScale(0);
    frames(100);
    EXPECT_FLOAT_EQ(alpha(), a);
}

// The fade-in and a flash once pulled the same colour in turn and settled at about
// (0.78, 0, 0, 0.39) for good; a flash now takes the overlay over and ends the fade-in.
TEST_F(Fader, AFlashDuringTheSceneStartFadeEndsAndClears) {
    for (int startFrame : {0, 1, 30, 100}) {
        SCOPED_TRACE("flash at frame " + std::to_string(startFrame));
        SceneObject& o = world->createObject("Fader");
        Image& overlay = o.add<Image>();
        SceneFadeInOut& f = o.add<SceneFadeInOut>();
        frames(startFrame);
        ASSERT_TRUE(f.sceneStartRunning());
        f.FlashScreenRed();
        EXPECT_FALSE(f.sceneStartRunning());
        for (int i = 0; i < 300 && overlay.enabled(); ++i) frames(1);
        EXPECT_FALSE(overlay.enabled());
        EXPECT_FALSE(f.flashingRed());
        EXPECT_EQ(overlay.color, (Color{0, 0, 0, 0}));
        f.FlashScreenGreen();
        for (int i = 0; i < 300 && overlay.enabled(); ++i) frames(1);
        EXPECT_FALSE(overlay.enabled()) << "a green flash afterwards clears too";
        world->destroy(o);
        frames(1);
    }
}

}  // namespace
}  // namespace wattle::test

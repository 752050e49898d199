/*
 * Drives one full-screen image as the overlay for scene fades and coloured flashes. Each frame
 * moves the image's colour part of the way to a target, first for the opening fade, then for a red
 * or green flash. Messages start a flash or set plain red, while EndScene darkens the image and
 * loads the first scene. All of them share that one colour, so the flags decide which effect may
 * change it.
 */
#include "game/flow/SceneFadeInOut.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"

namespace wattle {

namespace {
constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kTransparent{0, 0, 0, 0};
constexpr Color kRed{1, 0, 0, 0.5f};
constexpr Color kGreen{0, 1, 0, 0.5f};
constexpr float kClearAlpha = 0.05f;  // the scene-start fade snaps to clear from here
constexpr float kBlackAlpha = 0.95f;  // the fade to black counts as done from here
constexpr float kFlashRate = 5;       // per second
// A lerp toward 0 never gets there: it ends on the smallest float, which an 8-bit display shows
// as nothing long before. Below this a falling flash counts as over.
constexpr float kInvisibleAlpha = 1.0f / 255;
}  // namespace

void SceneFadeInOut::onCreate() {
    Image* image = object().get<Image>();
    aguiTexture = image;
    if (!image) {
        logWarning("SceneFadeInOut on \"" + object().name() +
                   "\": no Image on the same object; the fader shows nothing");
        return;
    }
    image->color = {0, 0, 0, Alpha};
}

void SceneFadeInOut::setOverlay(bool on) {
    if (Image* image = aguiTexture.get())
        image->setEnabled(on);
}

void SceneFadeInOut::lerpToward(Color target, float t) {
    Image* image = aguiTexture.get();
    if (!image)
        return;
    // A long frame would overshoot: 0.3 s at rate 5 gives 1.5, held to 1, which lands on the
    // target.
    t = clamp01(t);
    Color& c = image->color;
    c = {c.r + (target.r - c.r) * t, c.g + (target.g - c.g) * t, c.b + (target.b - c.b) * t,
         c.a + (target.a - c.a) * t};
}

// One frame of a flash. As startFlash sets the full colour, alpha is already 0.5 on the first
// step, so rising ends there and the next steps fade out.
void SceneFadeInOut::flashStep(Color target, bool& flashing, bool& rising) {
    lerpToward(rising ? target : kTransparent, kFlashRate * deltaTime());
    Image* image = aguiTexture.get();
    float a = image ? image->color.a : 0;
    if (rising) {
        if (a >= target.a)
            rising = false;
    } else if (a < kInvisibleAlpha) {
        if (image)
            image->color = kTransparent;
        flashing = false;
        setOverlay(false);
    }
}

void SceneFadeInOut::onFrame() {
    if (sceneStarting) {
        lerpToward(kTransparent, fadeSpeed * deltaTime());
        Image* image = aguiTexture.get();
        if (!image || image->color.a <= kClearAlpha) {
            if (image)
                image->color = kTransparent;
            setOverlay(false);
            sceneStarting = false;
        }
    }
    if (IsFlashingRed) {
        flashStep(kRed, IsFlashingRed, IsFlashingRedIn);
        IsFlashingGreen = false;  // a red flash cancels a green one
    } else if (IsFlashingGreen) {
        flashStep(kGreen, IsFlashingGreen, IsFlashingGreenIn);
    }
}

// Sets no flag, so nothing here times it out; GameController sends it every frame of the death
// wait to hold the red against a running fade.
void SceneFadeInOut::ShowRed() {
    setOverlay(true);
    if (Image* image = aguiTexture.get())
        image->color = kRed;
}

void SceneFadeInOut::startFlash(bool& flashing, bool& rising, Color colour) {
    setOverlay(true);
    flashing = rising = true;
    // Otherwise the opening fade would pull on the same colour and switch the overlay off at alpha
    // 0.05, cutting the flash short.
    sceneStarting = false;
    if (Image* image = aguiTexture.get())
        image->color = colour;
}

void SceneFadeInOut::FlashScreenRed() {
    startFlash(IsFlashingRed, IsFlashingRedIn, kRed);
}

void SceneFadeInOut::FlashScreenGreen() {
    startFlash(IsFlashingGreen, IsFlashingGreenIn, kGreen);
}

// Makes one step per call, so the caller must repeat it each frame until the load. With steps of
// 0.1 from clear, alpha passes 0.95 on the 29th call.
void SceneFadeInOut::EndScene() {
    setOverlay(true);
    lerpToward(kBlack, fadeSpeed * deltaTime());
    if (Image* image = aguiTexture.get(); image && image->color.a >= kBlackAlpha)
        world().scenes().load(world().scenes().firstScene());
}

void SceneFadeInOut::describe(TypeBuilder<SceneFadeInOut>& t) {
    t.field("fadeSpeed", &SceneFadeInOut::fadeSpeed)
        .message("ShowRed", &SceneFadeInOut::ShowRed)
        .message("FlashScreenRed", &SceneFadeInOut::FlashScreenRed)
        .message("FlashScreenGreen", &SceneFadeInOut::FlashScreenGreen)
        .operation("EndScene", &SceneFadeInOut::EndScene);
}

WATTLE_COMPONENT(SceneFadeInOut);

}  // namespace wattle

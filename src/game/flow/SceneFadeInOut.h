#pragma once
// The full-screen fader of a level scene: fades in from black at scene start, and on request
// washes the screen red (damage), holds it red (death) or washes it green (healing).
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"

namespace wattle {

class SceneFadeInOut : public Component {
public:
    float fadeSpeed = 1.5f;  // per second: the scene-start fade and the fade to black

    // Named messages.
    void ShowRed();
    void FlashScreenRed();
    void FlashScreenGreen();
    // One frame's step of a fade to black; once nearly black, loads the first scene of the
    // build order.
    void EndScene();

    bool flashingRed() const { return IsFlashingRed; }
    bool flashingGreen() const { return IsFlashingGreen; }
    bool sceneStartRunning() const { return sceneStarting; }

    static void describe(TypeBuilder<SceneFadeInOut>& t);

protected:
    void onCreate() override;
    void onFrame() override;

private:
    void lerpToward(Color target, float t);
    void flashStep(Color target, bool& flashing, bool& rising);
    void setOverlay(bool on);
    // A flash that starts while the scene fades in takes the overlay over and ends the fade-in,
    // so the two never pull the same colour in turn.
    void startFlash(bool& flashing, bool& rising, Color colour);

    bool sceneStarting = true;
    ComponentRef<Image> aguiTexture;
    float Alpha = 1.0f;
    bool IsFlashingRed = false;
    bool IsFlashingRedIn = false;
    bool IsFlashingGreen = false;
    bool IsFlashingGreenIn = false;
};

}  // namespace wattle

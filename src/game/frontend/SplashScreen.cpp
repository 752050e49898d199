/*
 * Loads the saved global record, then plays the logo timeline and picks the next scene.
 * onPhysicsStep advances Timer and passes it to timelineAt, which chooses a phase by time and
 * changes the two opacities. After the last phase the input handle stored by onCreate decides
 * which scene to load.
 */
#include "game/frontend/SplashScreen.h"

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/ActionInput.h"
#include "engine/ui/InterfaceGroup.h"
#include "game/state/GlobalVars.h"

namespace wattle {

namespace {
// Seconds of the timeline: first logo in, held, cross-fade, second held, second out.
constexpr float kFadeInEnd = 1;
constexpr float kCrossFadeStart = 3;
constexpr float kCrossFadeEnd = 5;
constexpr float kFadeOutStart = 8;
constexpr float kEnd = 9;
}  // namespace

// The opacities are written directly, unclamped: the fades add and subtract the step delta and
// may run past 0 or 1, which shows as transparent or opaque.
void SplashScreen::setBoth(float kelvore, float mirthwane) {
    if (InterfaceGroup* m = MirthwaneSplash.get())
        m->alpha = mirthwane;
    if (InterfaceGroup* k = KelvoreSplash.get())
        k->alpha = kelvore;
}

void SplashScreen::onCreate() {
    setBoth(0, 0);
    GlobalVars::Load();
    GlobalVars::player = &ActionInput::of(world()).player("Player0");
}

void SplashScreen::onStart() {
    setBoth(0, 0);
    GlobalVars::ShowMobileControls = false;
}

void SplashScreen::onPhysicsStep() {
    float dt = deltaTime();
    Timer += dt;
    timelineAt(Timer, dt);
}

void SplashScreen::timelineAt(float t, float dt) {
    InterfaceGroup* k = KelvoreSplash.get();
    InterfaceGroup* m = MirthwaneSplash.get();
    if (t <= kFadeInEnd) {
        // Opacity rises by 1 per second, so it is near 1 at t = 1; the next branch pins it to
        // exactly 1 and drops the rounding left by the steps.
        if (k)
            k->alpha += dt;
    } else if (t < kCrossFadeStart) {
        if (k)
            k->alpha = 1;
    } else if (t <= kCrossFadeEnd) {
        // The phase lasts two seconds but the visible fade only one: from t = 3 to 4 this goes
        // from 1 to 0, then on to about -1 at t = 5, while the other logo goes from 0 through 1 to
        // about 2.
        if (k)
            k->alpha -= dt;
        if (m)
            m->alpha += dt;
    } else if (t < kFadeOutStart) {
        if (k)
            k->alpha = 0;
        if (m)
            m->alpha = 1;
    } else if (t <= kEnd) {
        if (m)
            m->alpha -= dt;
    } else {
        if (m)
            m->alpha = 0;
        // A null handle counts as no controller and leads to the title.
        bool controller = GlobalVars::player && GlobalVars::player->controllerCount() >= 1;
        world().scenes().load(controller ? "ControllerMapper" : "Title");
    }
}

void SplashScreen::describe(TypeBuilder<SplashScreen>& t) {
    t.field("KelvoreSplash", &SplashScreen::KelvoreSplash)
        .field("MirthwaneSplash", &SplashScreen::MirthwaneSplash)
        .field("Timer", &SplashScreen::Timer);
}

WATTLE_COMPONENT(SplashScreen);

}  // namespace wattle

#pragma once
// The splash scene and the program's start-up: loads the saved settings, takes the input handle
// of "Player0", hides the touch controls, and shows two logos on a 9-second timeline of physics
// time before it opens the title screen (or the controller mapping with a controller assigned).
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class InterfaceGroup;

class SplashScreen : public Component {
public:
    ComponentRef<InterfaceGroup> KelvoreSplash;    // the first logo
    ComponentRef<InterfaceGroup> MirthwaneSplash;  // the second logo
    float Timer = 0;                               // seconds of physics time since the start

    // One step of the timeline at time t (Timer after the step), with the step's delta.
    void timelineAt(float t, float dt);

    static void describe(TypeBuilder<SplashScreen>& t);

protected:
    void onCreate() override;
    void onStart() override;
    void onPhysicsStep() override;

private:
    void setBoth(float kelvore, float mirthwane);
};

}  // namespace wattle

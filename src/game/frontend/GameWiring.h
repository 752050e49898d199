#pragma once
// Where the game meets the engine's services outside any one component: the settings page's
// hooks (volumes, field of view, the window, look sensitivity and dead zone, the rebinding
// window), the pause when the window loses focus or the controller in use goes away, the touch
// controls that act only while they show, and the audio listener on the player's camera.
//
// The program installs it from a start hook; a test installs it into its own world.
#include "engine/core/ObjectRef.h"
#include "engine/core/WorldService.h"

namespace wattle {

class World;

class GameWiring : public WorldService {
public:
    // The world's wiring, made and connected on first call (the settings hooks, the devices'
    // callbacks); later calls return the same one.
    static GameWiring& install(World& world);
    explicit GameWiring(World& world) : world_(world) {}

    // Each frame: the active camera gets the field of view once, the devices get the touch flag
    // and the look settings, and the listener follows the player's camera.
    void afterFrameSteps() override;

    // The settings as they are handed on; each acts at once.
    void setFieldOfView(float degrees);
    void setLookSensitivity(float multiplier);
    void setStickDeadZone(float fraction);
    float fieldOfView() const { return fieldOfView_; }

private:
    void applyLook();
    void followCamera();
    void followListener();

    World& world_;
    float fieldOfView_ = 60;      // degrees, vertical
    float lookScale_ = 1;         // times the game's default sensitivities
    float deadZone_ = 0.15f;      // fraction of the stick's travel
    ObjectRef fieldOfViewGiven_;  // the camera object that has the field of view
    ObjectRef playerBody_;        // the body whose camera is the listener
};

// Pauses the level through its controller, as the pause action would: only inside a level
// whose controller runs and can pause, never when already paused or while a demo plays back.
// Returns whether it paused.
bool pauseLevelFromOutside(World& world);

}  // namespace wattle

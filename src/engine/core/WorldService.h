#pragma once
// An engine service living beside the scene (physics, navigation, input, audio, rendering).
// The world calls these hooks at fixed points of the frame; see World::step.
namespace wattle {

class World;

class WorldService {
public:
    virtual ~WorldService() = default;
    virtual void beginFrame() {}             // before anything else: input polling
    virtual void fixedStep(float /*dt*/) {}  // after the components' physics steps
    virtual void afterFrameSteps() {}        // after the frame steps, before the tasks resume
    virtual void endFrame() {}               // after destroys and scene switches: rendering
    virtual void sceneUnloaded() {}          // the scene's objects are gone, survivors remain
};

}  // namespace wattle

#pragma once
// Draws a world with OpenGL ES 3 into the current context's window framebuffer, as a short list
// of passes: the sun's shadow map, the opaque objects (instanced), the terrain with its grass,
// the sky, the see-through objects, particles and line ribbons, the objects in hand over the
// world, then the picture scaled to the window with the overlays (RenderOverlays) on top.
// Settings follow GraphicsQuality. A frame is worked out on the CPU (prepare: it reads the world)
// and then drawn (submit: GL only, from the FrameView alone), so the two may run on different
// threads: the next frame's prepare beside this one's submit, each with its own FrameView.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/render/PassTimer.h"
#include "engine/render/RenderScaleGovernor.h"
#include "engine/render/RenderStats.h"

namespace wattle {

class World;
class RenderPass;
struct RenderContext;
class Environment;
struct FrameView;
class ModelMeshes;
struct ShadowDrawings;

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Compiles the interface's shaders; fails with a reason when the GL cannot.
    Result<> init();
    // Compiles the world's passes, once: after the first frame is shown, or at the first frame
    // with a camera. False without them (the reason logged once): only the interface is drawn.
    bool initWorldPasses();
    // The tag of the body the camera belongs to (the game names it): that body casts no shadow.
    void setViewOwnerTag(std::string tag) { ownerTag_ = std::move(tag); }
    // Both halves, one after the other.
    void render(World& world, int width, int height);
    // Fills `frame` for the world as it stands; needs no GL context.
    void prepare(World& world, int width, int height, FrameView& frame);
    // Draws a prepared frame into the current context's window framebuffer.
    void submit(FrameView& frame);
    const RenderStats& lastFrame() const;

    // Off by default: the 3D picture's size follows the time between prepared frames
    // (RenderScaleGovernor), to hold the display's frame rate where the device cannot.
    void setAdaptiveScale(bool on);
    float renderScaleFactor() const { return governor_.factor(); }

    // Measuring the passes: GPU time from timer queries (false when the context has none), and
    // leaving passes out by name, for telling their cost from the frame rate where it has not.
    bool startPassTiming();
    std::vector<PassTime> passTimes() const { return timer_.results(); }
    void skipPasses(const std::vector<std::string>& names);
    std::vector<std::string> passNames() const;

private:
    std::unique_ptr<RenderContext> ctx_;
    std::vector<std::unique_ptr<RenderPass>> passes_;  // in drawing order, the interface last
    std::unique_ptr<Environment> fallback_;    // the light of a scene without an environment
    std::unique_ptr<ModelMeshes> models_;      // the CPU's side: prepare's alone
    std::unique_ptr<ShadowDrawings> shadows_;  // the same
    std::unique_ptr<FrameView> frame_;         // render()'s
    std::string ownerTag_;
    PassTimer timer_;
    std::vector<bool> skipped_;  // by pass
    bool worldTried_ = false;
    bool worldReady_ = false;
    bool adaptive_ = false;
    RenderScaleGovernor governor_;
    std::chrono::steady_clock::time_point lastPrepared_{};
};

}  // namespace wattle

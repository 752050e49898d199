#pragma once
// To the window: the 3D picture resolved and scaled onto it (PresentPass), then the overlays
// (RenderOverlays) at the window's full size (InterfacePass); with nothing to look through, the
// interface goes over the scene's sky colour.
#include "engine/render/RenderPass.h"
#include "engine/render/Shaders.h"

namespace wattle {

// The picture is drawn as one triangle over the window with a small program of its own, rather
// than copied by glBlitFramebuffer: a software driver runs a scaled blit as a draw too, with its
// whole state saved and restored around it. The interface's colour over the whole window (a fade,
// a flash) is mixed in on the way, rather than blended over every pixel again after.
class PresentPass : public RenderPass {
public:
    ~PresentPass() override;
    const char* name() const override { return "upscale"; }
    Result<> init(RenderContext& ctx) override;
    void draw(RenderContext& ctx, FrameView& frame) override;

private:
    GlProgram copy_;
    // The picture under the interface's colour.
    LazyProgram washed_{shaders::kPictureVertex, shaders::kPictureFragment, "#define WASH\n",
                        [](GlProgram& p) {
                            p.use();
                            p.set("u_picture", 1);
                        }};
    GLuint vao_ = 0;
};

class InterfacePass : public RenderPass {
public:
    ~InterfacePass() override;
    const char* name() const override { return "interface"; }
    Result<> init(RenderContext&) override { return {}; }
    void prepare(World& world, FrameView& frame) override;
    void draw(RenderContext& ctx, FrameView& frame) override;

private:
    // The interface's colour alone, where the picture did not take it.
    LazyProgram wash_{shaders::kPictureVertex, shaders::kWashFragment};
    GLuint vao_ = 0;
};

}  // namespace wattle

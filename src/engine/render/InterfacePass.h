#pragma once
// To the window: the 3D picture resolved and scaled onto it (PresentPass), then the overlays
// (RenderOverlays) at the window's full size (InterfacePass); with nothing to look through, the
// interface goes over the scene's sky colour.
#include "engine/render/RenderPass.h"

namespace wattle {

// The picture is drawn as one triangle over the window with a small program of its own, rather
// than copied by glBlitFramebuffer: a software driver runs a scaled blit as a draw too, with its
// whole state saved and restored around it.
class PresentPass : public RenderPass {
public:
    ~PresentPass() override;
    const char* name() const override { return "upscale"; }
    Result<> init(RenderContext& ctx) override;
    void draw(RenderContext& ctx, FrameView& frame) override;

private:
    GlProgram copy_;
    GLuint vao_ = 0;
};

class InterfacePass : public RenderPass {
public:
    const char* name() const override { return "interface"; }
    Result<> init(RenderContext&) override { return {}; }
    void prepare(World& world, FrameView& frame) override;
    void draw(RenderContext& ctx, FrameView& frame) override;
};

}  // namespace wattle

#pragma once
// To the window: the 3D picture resolved and scaled onto it (PresentPass), then the overlays
// (RenderOverlays) at the window's full size (InterfacePass); with nothing to look through, the
// interface goes over the scene's sky colour.
#include "engine/render/RenderPass.h"

namespace wattle {

class PresentPass : public RenderPass {
public:
    const char* name() const override { return "upscale"; }
    bool init(RenderContext&, std::string&) override { return true; }
    void draw(RenderContext& ctx, FrameView& frame) override;
};

class InterfacePass : public RenderPass {
public:
    const char* name() const override { return "interface"; }
    bool init(RenderContext&, std::string&) override { return true; }
    void draw(RenderContext& ctx, FrameView& frame) override;
};

}  // namespace wattle

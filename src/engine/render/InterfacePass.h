#pragma once
// To the window: the 3D picture resolved and scaled onto it (or, with nothing to look through,
// the scene's sky colour), then the overlays (RenderOverlays) at the window's full size.
#include "engine/render/RenderPass.h"

namespace wattle {

class InterfacePass : public RenderPass {
public:
    bool init(RenderContext&, std::string&) override { return true; }
    void draw(RenderContext& ctx, FrameView& frame) override;
};

}  // namespace wattle

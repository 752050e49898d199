#pragma once
// The sky behind everything drawn so far: one triangle at the far plane, so only the pixels the
// world left uncovered are shaded.
#include "engine/render/RenderPass.h"

namespace wattle {

class SkyPass : public RenderPass {
public:
    const char* name() const override { return "sky"; }
    ~SkyPass() override;
    Result<> init(RenderContext& ctx) override;
    void draw(RenderContext& ctx, FrameView& frame) override;

private:
    GlProgram sky_;
    GLuint vao_ = 0;
};

}  // namespace wattle

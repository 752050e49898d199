#pragma once
// Particles (every emitter in one call) and line ribbons (each segment a quad turned to the
// eye), blended over the world without writing depth.
#include <functional>
#include <vector>

#include "engine/render/LightingBlock.h"
#include "engine/render/RenderPass.h"
#include "engine/render/Shaders.h"

namespace wattle {

class EffectsPass : public RenderPass {
public:
    const char* name() const override { return "particles and lines"; }
    ~EffectsPass() override;
    Result<> init(RenderContext& ctx) override;
    void prepare(World& world, FrameView& frame) override;
    void draw(RenderContext& ctx, FrameView& frame) override;

private:
    void drawParticles(RenderContext& ctx, const std::vector<float>& parts, const FrameView& f);
    void drawLines(RenderContext& ctx, const FrameView& f);

    // Built the first time a frame has particles or lines: many scenes have neither, and each
    // program the driver holds costs about a megabyte.
    const LightingBlock* lighting_ = nullptr;
    std::function<void(GlProgram&)> attach_ = [this](GlProgram& p) { lighting_->attach(p.id()); };
    LazyProgram particle_{shaders::kParticleVertex, shaders::kParticleFragment, {}, attach_};
    LazyProgram line_{shaders::kLineVertex, shaders::kLineFragment, {}, attach_};
    GLuint particleVao_ = 0, particleQuad_ = 0, particleBuffer_ = 0;
    GLuint lineVao_ = 0, lineBuffer_ = 0;
};

}  // namespace wattle

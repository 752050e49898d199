#pragma once
// The passes that draw the scene's instanced objects: the sun's shadow map, the opaque world, the
// see-through objects after the sky (farthest first), and the objects in hand over the world.
#include <vector>

#include "engine/render/RenderPass.h"

namespace wattle {

class ShadowPass : public RenderPass {
public:
    const char* name() const override { return "shadow map"; }
    Result<> init(RenderContext& ctx) override;
    void prepare(World& world, FrameView& frame) override;
    void draw(RenderContext& ctx, FrameView& frame) override;

private:
    GlProgram depth_;
};

// The opaque batches; the see-through ones wait in the frame for after the sky.
class OpaquePass : public RenderPass {
public:
    const char* name() const override { return "opaque"; }
    Result<> init(RenderContext& ctx) override;
    void prepare(World& world, FrameView& frame) override;
    void draw(RenderContext& ctx, FrameView& frame) override;
};

class SeeThroughPass : public RenderPass {
public:
    const char* name() const override { return "see-through"; }
    Result<> init(RenderContext&) override { return {}; }
    void draw(RenderContext& ctx, FrameView& frame) override;
};

// Over the world on a cleared depth, with the camera's in-hand field of view.
class ViewModelPass : public RenderPass {
public:
    const char* name() const override { return "in hand"; }
    Result<> init(RenderContext&) override { return {}; }
    void prepare(World& world, FrameView& frame) override;
    void draw(RenderContext& ctx, FrameView& frame) override;
};

}  // namespace wattle

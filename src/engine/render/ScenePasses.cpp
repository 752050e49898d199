#include "engine/render/ScenePasses.h"

#include <algorithm>
#include <iterator>

#include "engine/render/Shaders.h"

namespace wattle {

namespace {

// A closed surface's nearest face to the sun always faces it, so its back faces add nothing to
// the map: only a plane or an authored model (which may be open) needs both sides.
bool drawnFromBothSides(const DrawBatch& b) {
    static const int plane = meshIndexOf("plane");
    return b.source || b.mesh == plane;
}

InstanceDrawer::UseMaterial litAt(RenderContext& ctx, int shadowMode) {
    return [&ctx, shadowMode](MaterialKind m) { return ctx.lit.use(m, shadowMode); };
}

}  // namespace

Result<> ShadowPass::init(RenderContext&) {
    return depth_.build(shaders::kDepthVertex, shaders::kDepthFragment);
}

void ShadowPass::prepare(World&, FrameView& f) {
    if (f.shadowMode == 0)
        return;
    buildBatches(f.items, DrawPass::Shadow, Frustum(f.lightViewProj), f.shadowCentre,
                 f.shadowRange * 2, f.shadowClosed, f.shadowDetail);
    // Closed A, plane B, closed C becomes A, C, then B: each half keeps its order.
    auto open = std::stable_partition(f.shadowClosed.begin(), f.shadowClosed.end(),
                                      [](const DrawBatch& b) { return !drawnFromBothSides(b); });
    f.shadowTwoSided.assign(std::make_move_iterator(open),
                            std::make_move_iterator(f.shadowClosed.end()));
    // The tail was moved from, so it has to go before the list is drawn.
    f.shadowClosed.erase(open, f.shadowClosed.end());
}

void ShadowPass::draw(RenderContext& ctx, FrameView& f) {
    if (!f.drawCasters)
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, ctx.shadow.fbo());
    glViewport(0, 0, ctx.shadow.size(), ctx.shadow.size());
    glClear(GL_DEPTH_BUFFER_BIT);
    depth_.use();
    depth_.set("u_viewProj", f.lightViewProj);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    ctx.instances.drawBatches(f.shadowClosed, {}, false, ctx.stats);
    glDisable(GL_CULL_FACE);
    ctx.instances.drawBatches(f.shadowTwoSided, {}, false, ctx.stats);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    ctx.shadow.setHolds(f.shadowDrawing);
    glBindFramebuffer(GL_FRAMEBUFFER, ctx.target.fbo());
    glViewport(0, 0, f.targetWidth, f.targetHeight);
}

Result<> OpaquePass::init(RenderContext& ctx) {
    return ctx.lit.init(shaders::kLitVertex, shaders::kLitFragment, ctx.lighting);
}

void OpaquePass::prepare(World&, FrameView& f) {
    buildBatches(f.items, DrawPass::World, f.frustum, f.eye, f.q.drawDistance, f.opaque,
                 f.worldDetail);
    // Relies on the opaque batches all coming before the first blended one, since everything from
    // there on moves to seeThrough.
    auto firstBlended = std::find_if(f.opaque.begin(), f.opaque.end(),
                                     [](const DrawBatch& b) { return b.transparent; });
    f.seeThrough.assign(std::make_move_iterator(firstBlended),
                        std::make_move_iterator(f.opaque.end()));
    f.opaque.erase(firstBlended, f.opaque.end());
}

void OpaquePass::draw(RenderContext& ctx, FrameView& f) {
    ctx.instances.drawBatches(f.opaque, litAt(ctx, f.shadowMode), false, ctx.stats);
}

void SeeThroughPass::draw(RenderContext& ctx, FrameView& f) {
    ctx.instances.drawBatches(f.seeThrough, litAt(ctx, f.shadowMode), true, ctx.stats);
}

void ViewModelPass::prepare(World&, FrameView& f) {
    buildBatches(f.items, DrawPass::ViewModel, f.frustum, f.eye, f.q.drawDistance, f.inHand);
}

void ViewModelPass::draw(RenderContext& ctx, FrameView& f) {
    if (f.inHand.empty())
        return;
    glClear(GL_DEPTH_BUFFER_BIT);
    ctx.lighting.bind(LightingBlock::Slot::ViewModel);
    // The world's programs: the hand's light puts it outside the sun's map (see fillLighting).
    ctx.instances.drawBatches(f.inHand, litAt(ctx, f.shadowMode), true, ctx.stats);
    ctx.lighting.bind(LightingBlock::Slot::World);
}

}  // namespace wattle

#include "engine/render/InterfacePass.h"

#include "engine/render/RenderOverlays.h"

namespace wattle {

void PresentPass::draw(RenderContext& ctx, FrameView& f) {
    ctx.target.present(f.width, f.height);
}

void InterfacePass::draw(RenderContext&, FrameView& f) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, f.width, f.height);
    if (f.camera) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
    } else {
        Color sky = f.env->skyHorizon;
        glClearColor(sky.r, sky.g, sky.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    RenderOverlays::of(f.world).drawAll(f.width, f.height);
    glDisable(GL_BLEND);
}

}  // namespace wattle

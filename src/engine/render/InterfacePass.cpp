#include "engine/render/InterfacePass.h"

#include "engine/render/RenderOverlays.h"
#include "engine/render/Shaders.h"

namespace wattle {

PresentPass::~PresentPass() {
    if (vao_)
        glDeleteVertexArrays(1, &vao_);
}

Result<> PresentPass::init(RenderContext&) {
    if (Result<> built = copy_.build(shaders::kPictureVertex, shaders::kPictureFragment); !built)
        return built;
    copy_.use();
    copy_.set("u_picture", 1);
    glGenVertexArrays(1, &vao_);
    return {};
}

void PresentPass::draw(RenderContext& ctx, FrameView& f) {
    // Copied straight into the window, the picture leaves the interface's colour to its pass.
    if (ctx.target.resolve(f.width, f.height))
        return;
    GlProgram* washed = f.wash.a > 0 ? washed_.get() : nullptr;
    f.washMixed = washed != nullptr;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, f.width, f.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    GlProgram& copy = washed ? *washed : copy_;
    copy.use();
    if (washed)
        glUniform4f(copy.at("u_wash"), f.wash.r, f.wash.g, f.wash.b, f.wash.a);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, ctx.target.texture());
    // Texel for pixel when the sizes match, filtered when the picture is smaller.
    GLint filter =
        ctx.target.width() == f.width && ctx.target.height() == f.height ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
}

void InterfacePass::prepare(World& world, FrameView& f) {
    RenderOverlays::Prepared p = RenderOverlays::of(world).prepareAll(f.width, f.height);
    f.overlays = std::move(p.work);
    f.wash = p.wash;
}

InterfacePass::~InterfacePass() {
    if (vao_)
        glDeleteVertexArrays(1, &vao_);
}

void InterfacePass::draw(RenderContext&, FrameView& f) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, f.width, f.height);
    if (f.hasCamera) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        // The picture did not take the colour on its way (copied straight, or not drawn): it
        // goes over the picture here, under the interface, which has it mixed in already.
        GlProgram* wash = f.wash.a > 0 && !f.washMixed ? wash_.get() : nullptr;
        if (wash) {
            if (!vao_)
                glGenVertexArrays(1, &vao_);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            wash->use();
            glUniform4f(wash->at("u_wash"), f.wash.r, f.wash.g, f.wash.b, f.wash.a);
            glBindVertexArray(vao_);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            glBindVertexArray(0);
        }
    } else {
        Color sky = f.skyHorizon;
        float keep = 1 - f.wash.a;
        glClearColor(sky.r * keep + f.wash.r * f.wash.a, sky.g * keep + f.wash.g * f.wash.a,
                     sky.b * keep + f.wash.b * f.wash.a, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const auto& overlay : f.overlays) overlay();
    glDisable(GL_BLEND);
}

}  // namespace wattle

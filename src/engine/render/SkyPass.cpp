#include "engine/render/SkyPass.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Shaders.h"

namespace wattle {

SkyPass::~SkyPass() {
    if (vao_)
        glDeleteVertexArrays(1, &vao_);
}

Result<> SkyPass::init(RenderContext& ctx) {
    if (Result<> built = sky_.build(shaders::kSkyVertex, shaders::kSkyFragment); !built)
        return built;
    ctx.lighting.attach(sky_.id());
    glGenVertexArrays(1, &vao_);
    return {};
}

void SkyPass::draw(RenderContext& ctx, FrameView& f) {
    sky_.use();
    sky_.set("u_right", f.right);
    sky_.set("u_up", f.up);
    sky_.set("u_forward", f.forward);
    float tanY = std::tan(f.fieldOfView * kDegToRad * 0.5f);
    sky_.set("u_tanHalf", tanY * f.aspect, tanY);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ctx.stats.count(3, 1);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

}  // namespace wattle

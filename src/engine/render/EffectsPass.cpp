#include "engine/render/EffectsPass.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Shaders.h"

namespace wattle {

// Needs the GL context to be current. GL skips names that are 0, so a pass whose init failed early
// can be destroyed as well.
EffectsPass::~EffectsPass() {
    GLuint buffers[] = {particleQuad_, particleBuffer_, lineBuffer_};
    glDeleteBuffers(3, buffers);
    GLuint vaos[] = {particleVao_, lineVao_};
    glDeleteVertexArrays(2, vaos);
}

Result<> EffectsPass::init(RenderContext& ctx) {
    lighting_ = &ctx.lighting;

    // Particles: a corner (0) of a shared quad; per instance position and size (2), colour (3).
    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    glGenBuffers(1, &particleQuad_);
    glBindBuffer(GL_ARRAY_BUFFER, particleQuad_);
    const float quad[] = {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0};
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
    glGenBuffers(1, &particleBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 32, nullptr);
    glVertexAttribDivisor(2, 1);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(16));
    glVertexAttribDivisor(3, 1);

    // Lines: position (0) and colour (1) a vertex.
    glGenVertexArrays(1, &lineVao_);
    glBindVertexArray(lineVao_);
    glGenBuffers(1, &lineBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 28, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 28, reinterpret_cast<void*>(12));
    glBindVertexArray(0);
    return {};
}

void EffectsPass::prepare(World& world, FrameView& f) {
    for (ParticleEmitter* e : world.active<ParticleEmitter>()) {
        std::vector<float>& parts = e->additive ? f.glowParticles : f.particles;
        float opacity = e->object().worldOpacity();
        for (const Particle& p : e->particles()) {
            if (distance(p.position, f.eye) > f.q.drawDistance)
                continue;
            Color c = e->colorAt(p);
            parts.insert(parts.end(), {p.position.x, p.position.y, p.position.z, e->sizeAt(p), c.r,
                                       c.g, c.b, c.a * opacity});
        }
    }
    std::vector<float>& lines = f.lines;
    for (LineRenderer* l : world.active<LineRenderer>()) {
        if (l->points.size() < 2)
            continue;
        float opacity = l->object().worldOpacity();
        Color c = l->color;
        std::size_t n = l->points.size();
        for (std::size_t i = 0; i + 1 < n; ++i) {
            Vec3 a = l->points[i], b = l->points[i + 1];
            Vec3 side = cross(b - a, f.eye - (a + b) * 0.5f).normalized();
            float wa = l->widthAt(static_cast<float>(i) / (n - 1)) * 0.5f;
            float wb = l->widthAt(static_cast<float>(i + 1) / (n - 1)) * 0.5f;
            Vec3 quad[6] = {a - side * wa, a + side * wa, b + side * wb,
                            a - side * wa, b + side * wb, b - side * wb};
            for (Vec3 p : quad)
                lines.insert(lines.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a * opacity});
        }
    }
}

void EffectsPass::drawParticles(RenderContext& ctx, const std::vector<float>& parts,
                                const FrameView& f) {
    GlProgram* particle = parts.empty() ? nullptr : particle_.get();
    if (!particle)
        return;
    particle->use();
    particle->set("u_right", f.right);
    particle->set("u_up", f.up);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(parts.size() * sizeof(float)),
                 parts.data(), GL_STREAM_DRAW);
    auto n = static_cast<GLsizei>(parts.size() / 8);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, n);
    ctx.stats.count(6, n);
}

void EffectsPass::drawLines(RenderContext& ctx, const FrameView& f) {
    const std::vector<float>& lines = f.lines;
    GlProgram* line = lines.empty() ? nullptr : line_.get();
    if (!line)
        return;
    line->use();
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lines.size() * sizeof(float)),
                 lines.data(), GL_STREAM_DRAW);
    auto n = static_cast<GLsizei>(lines.size() / 7);
    glDrawArrays(GL_TRIANGLES, 0, n);
    ctx.stats.count(n, 1);
}

void EffectsPass::draw(RenderContext& ctx, FrameView& f) {
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    drawParticles(ctx, f.particles, f);
    // Fire and sparks after the smoke, adding light, so a fireball glows through its own smoke.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    drawParticles(ctx, f.glowParticles, f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawLines(ctx, f);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

}  // namespace wattle

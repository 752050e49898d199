#include "engine/render/SkyPass.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Shaders.h"

namespace wattle {

namespace {

// The sky program's glow: where the cosine of the angle to the sun is above this.
constexpr float kGlowCosine = 0.98f;

}  // namespace

std::optional<PixelRect> sunPixels(Vec3 forward, Vec3 right, Vec3 up, float tanX, float tanY,
                                   Vec3 sunDir, int width, int height) {
    Vec3 s = sunDir.normalized();
    // The glow's cone, widened by a margin over the outline's sampling below.
    float half = std::acos(kGlowCosine) + 1.5f * kDegToRad;
    float fromForward = std::acos(clampValue(dot(s, forward), -1.0f, 1.0f));
    if (fromForward + half > 80 * kDegToRad)
        return std::nullopt;
    // The cone's outline, projected onto the picture: wholly in front, it is a convex ring.
    Vec3 a = cross(s, std::abs(s.y) < 0.9f ? Vec3::up() : Vec3::right()).normalized();
    Vec3 b = cross(s, a);
    float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
    constexpr int kSteps = 64;
    for (int k = 0; k < kSteps; ++k) {
        float phi = 2 * kPi * static_cast<float>(k) / kSteps;
        Vec3 u = s * std::cos(half) + (a * std::cos(phi) + b * std::sin(phi)) * std::sin(half);
        float z = dot(u, forward);
        float p[2] = {dot(u, right) / (z * tanX), dot(u, up) / (z * tanY)};
        for (int i = 0; i < 2; ++i) {
            lo[i] = std::min(lo[i], p[i]);
            hi[i] = std::max(hi[i], p[i]);
        }
    }
    // To whole pixels, a pixel wider each side, inside the picture.
    auto pixel = [](float v, int size) { return (v * 0.5f + 0.5f) * static_cast<float>(size); };
    auto clampTo = [](float v, int size) {
        return static_cast<int>(clampValue(v, 0.0f, static_cast<float>(size)));
    };
    int x0 = clampTo(std::floor(pixel(lo[0], width)) - 1, width);
    int x1 = clampTo(std::ceil(pixel(hi[0], width)) + 1, width);
    int y0 = clampTo(std::floor(pixel(lo[1], height)) - 1, height);
    int y1 = clampTo(std::ceil(pixel(hi[1], height)) + 1, height);
    if (x1 <= x0 || y1 <= y0)
        return PixelRect{};
    return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

SkyPass::~SkyPass() {
    if (vao_)
        glDeleteVertexArrays(1, &vao_);
}

Result<> SkyPass::init(RenderContext& ctx) {
    if (Result<> built = sky_.build(shaders::kSkyVertex, shaders::kSkyFragment); !built)
        return built;
    ctx.lighting.attach(sky_.id());
    lighting_ = &ctx.lighting;
    glGenVertexArrays(1, &vao_);
    return {};
}

void SkyPass::draw(RenderContext& ctx, FrameView& f) {
    float tanY = std::tan(f.fieldOfView * kDegToRad * 0.5f);
    float tanX = tanY * f.aspect;
    auto drawWith = [&](GlProgram& p) {
        p.use();
        p.set("u_right", f.right);
        p.set("u_up", f.up);
        p.set("u_forward", f.forward);
        p.set("u_tanHalf", tanX, tanY);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ctx.stats.count(3, 1);
    };
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);
    std::optional<PixelRect> sun =
        sunPixels(f.forward, f.right, f.up, tanX, tanY, f.sunDir, f.targetWidth, f.targetHeight);
    // The gradient stays between the horizon's colour and the top's (darker below).
    float brightest = 0;
    for (int i = 0; i < 3; ++i)
        brightest = std::max({brightest, f.lighting.skyTop[i], f.lighting.skyHorizon[i]});
    GlProgram* open = sun ? (brightest < 0.79f ? openFlat_ : open_).get() : nullptr;
    if (!open) {
        drawWith(sky_);
    } else {
        drawWith(*open);
        if (sun->w > 0) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(sun->x, sun->y, sun->w, sun->h);
            drawWith(sky_);
            glDisable(GL_SCISSOR_TEST);
        }
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

}  // namespace wattle

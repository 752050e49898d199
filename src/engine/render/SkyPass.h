#pragma once
// The sky behind everything drawn so far: one triangle at the far plane, so only the pixels the
// world left uncovered are shaded. The sun's glow is worked out only in a rectangle around it;
// the open sky elsewhere goes without it (and without the grade's shoulder when its colours stay
// below it), since a software rasteriser pays for an untaken branch at every pixel.
#include <optional>

#include "engine/render/RenderPass.h"
#include "engine/render/Shaders.h"

namespace wattle {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;  // from the bottom left, as a scissor takes it
};

// A rectangle of a `width` x `height` picture that holds every pixel whose view direction
// (forward + right * x * tanX + up * y * tanY across the picture, x and y from -1 to 1) comes
// within the sun's glow around `sunDir`: empty when the glow is out of view; none when the glow
// reaches round beside or behind the eye, where the whole picture may hold it.
std::optional<PixelRect> sunPixels(Vec3 forward, Vec3 right, Vec3 up, float tanX, float tanY,
                                   Vec3 sunDir, int width, int height);

class SkyPass : public RenderPass {
public:
    const char* name() const override { return "sky"; }
    ~SkyPass() override;
    Result<> init(RenderContext& ctx) override;
    void draw(RenderContext& ctx, FrameView& frame) override;

private:
    GlProgram sky_;  // with the sun
    const LightingBlock* lighting_ = nullptr;
    std::function<void(GlProgram&)> attach_ = [this](GlProgram& p) { lighting_->attach(p.id()); };
    // Without the sun, and without it or the grade's shoulder; a scene needs only one.
    LazyProgram open_{shaders::kSkyVertex, shaders::kSkyFragment, "#define NO_SUN\n", attach_};
    LazyProgram openFlat_{shaders::kSkyVertex, shaders::kSkyFragment,
                          "#define NO_SUN\n#define GRADE_NO_SHOULDER\n", attach_};
    GLuint vao_ = 0;
};

}  // namespace wattle

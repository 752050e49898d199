#pragma once
// One step of a frame. The renderer works out a FrameView (where the eye is, the light, the
// quality, the items to draw, all found through the world's registries of active components),
// then runs its passes in order; each pass draws its part with the GPU state they share
// (RenderContext). A pass that draws elsewhere (the shadow map) binds the scene's picture again
// when it is done, so each pass finds it bound.
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Environment.h"
#include "engine/render/Frustum.h"
#include "engine/render/GlProgram.h"
#include "engine/render/InstanceDrawer.h"
#include "engine/render/LightingBlock.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderStats.h"
#include "engine/render/RenderTargets.h"

namespace wattle {

class World;
class Camera;
class Terrain;

struct FrameView {
    explicit FrameView(World& w) : world(w) {}

    World& world;
    int width = 1, height = 1;              // the window's drawable, pixels
    int targetWidth = 1, targetHeight = 1;  // the 3D picture's, at the render scale
    const Camera* camera = nullptr;         // null: nothing to look through
    const Environment* env = nullptr;       // the scene's, or the defaults
    Color fog;
    QualitySettings q;       // the current level's
    QualitySettings costly;  // the level whose expensive settings are in effect

    Vec3 eye, forward, right, up;
    float aspect = 1;
    Mat4 view, viewProj;
    Frustum frustum{Mat4{}};
    Vec3 sunDir;
    Color sun;  // colour times intensity
    Mat4 lightViewProj;
    int shadowMode = 0;  // 0 none, 1 hard, 2 soft
    Vec3 shadowCentre;   // what the shadow map covers: a square around here
    float shadowRange = 0;
    BatchDetail worldDetail;   // detail levels by size on screen
    BatchDetail shadowDetail;  // by size in shadow texels, and which casters show

    std::vector<DrawItem>* items = nullptr;  // every shown primitive and model
    std::vector<Terrain*> terrains;
    std::vector<DrawBatch> seeThrough;  // left by the opaque pass for after the sky
};

struct RenderContext {
    RenderStats stats;
    int maxSamples = 0;
    GlProgram lit;  // instanced primitives, models and the terrain
    LightingBlock lighting;
    InstanceDrawer instances;
    SceneTarget target;
    ShadowMap shadow;
};

class RenderPass {
public:
    virtual ~RenderPass() = default;
    // A short name for the per-pass timings and for leaving the pass out ("sky").
    virtual const char* name() const = 0;
    // Compiles the pass's programs and makes its buffers; false with a reason.
    virtual bool init(RenderContext& ctx, std::string& error) = 0;
    virtual void draw(RenderContext& ctx, FrameView& frame) = 0;
};

}  // namespace wattle

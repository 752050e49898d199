#pragma once
// One step of a frame, in two halves. First each pass works out on the CPU what it will draw
// (prepare: it may read the world), into the frame's FrameView; then each pass draws it with the
// GPU state they share (draw: GL only, from the FrameView alone). The halves may run on
// different threads, the next frame's prepare beside this frame's draw, so a pass keeps what
// prepare uses apart from what draw uses, and draw never reaches into the world. A pass that
// draws elsewhere (the shadow map) binds the scene's picture again when it is done, so each pass
// finds it bound.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/render/DrawList.h"
#include "engine/render/Environment.h"
#include "engine/render/Frustum.h"
#include "engine/render/GlProgram.h"
#include "engine/render/InstanceDrawer.h"
#include "engine/render/LightingBlock.h"
#include "engine/render/LitPrograms.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderStats.h"
#include "engine/render/RenderTargets.h"

namespace wattle {

class World;

// How a terrain is drawn this frame. `id` only tells one terrain from another (never followed);
// `mesh` is its built mesh and `clumps` its grass (kClumpFloats floats a clump, cell by cell),
// both shared with the CPU's cache, for an upload when `key` changes. `grassInView` holds the
// runs of clumps (first, count) in the cells in view; the GPU thins them with distance.
struct TerrainDraw {
    static constexpr int kClumpFloats = 16;
    const void* id = nullptr;
    std::uint64_t key = 0;
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<const std::vector<float>> clumps;
    std::vector<std::pair<int, int>> grassInView;
    float grassReach = 0;  // world units: no clump beyond
    DrawInstance instance;
    MaterialKind material = MaterialKind::Grass;
    bool pixelLit = true;
};

struct FrameView {
    int width = 1, height = 1;              // the window's drawable, pixels
    int targetWidth = 1, targetHeight = 1;  // the 3D picture's, at the render scale
    bool hasCamera = false;                 // false: nothing to look through
    float fieldOfView = 60;                 // the camera's, vertical degrees
    Color fog;
    Color skyHorizon;        // the interface's background without a camera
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
    // The sun's map is drawn again at most 60 times a second: a frame that comes sooner samples
    // the drawing before (reuseDrawing, with its view), when the GL's map still holds it.
    std::uint64_t shadowDrawing = 0;  // this frame's drawing of the casters
    std::uint64_t reuseDrawing = 0;   // 0: none to reuse
    Mat4 reuseLightViewProj;
    bool drawCasters = true;   // decided by the GL's start of the frame
    BatchDetail worldDetail;   // detail levels by size on screen
    BatchDetail shadowDetail;  // by size in shadow texels, and which casters show

    LightingValues lighting, handLighting;  // the world's, and the objects' in hand

    std::vector<DrawItem> items;  // every shown primitive and model
    // What each pass draws, worked out by its prepare.
    std::vector<DrawBatch> shadowClosed, shadowTwoSided;  // front faces only; both sides
    std::vector<DrawBatch> opaque, seeThrough, inHand;
    std::vector<TerrainDraw> terrains;
    std::vector<float> particles;                 // 8 floats each: position, size, colour
    std::vector<float> glowParticles;             // the same, added to what is behind
    std::vector<float> lines;                     // 7 floats a vertex: position, colour
    std::vector<std::function<void()>> overlays;  // the interface's GL work, in order
    Color wash{0, 0, 0, 0};  // the interface's colour over the whole picture (alpha: how much)
    bool washMixed = false;  // the picture's copy to the window took it

    // Back to a new frame's defaults, keeping the items' memory.
    void reset();
};

struct RenderContext {
    RenderStats stats;
    int maxSamples = 0;
    LitPrograms lit;  // instanced primitives and models, by material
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
    // Compiles the pass's programs and makes its buffers; fails with a reason.
    virtual Result<> init(RenderContext& ctx) = 0;
    // The CPU half, on the thread that steps the world; by default nothing.
    virtual void prepare(World& /*world*/, FrameView& /*frame*/) {}
    // The GL half, on the context's thread, from the frame alone.
    virtual void draw(RenderContext& ctx, FrameView& frame) = 0;
};

}  // namespace wattle

#pragma once
// The ground: each terrain's mesh (uploaded again only when its shape or place changes) and its
// grass clumps up to the detail distance, thinned and widened with distance. Grass goes first, so
// the ground's pixels under the blades fail the depth test instead of being shaded twice. The
// clumps live in a float texture, uploaded with the mesh, and are drawn a run of cells at a time
// without instancing: a software rasterizer pays per instance, and a clump is only 3 triangles.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/render/RenderPass.h"

namespace wattle {

class Terrain;

class TerrainPass : public RenderPass {
public:
    const char* name() const override { return "terrain and grass"; }
    ~TerrainPass() override;
    Result<> init(RenderContext& ctx) override;
    void prepare(World& world, FrameView& frame) override;
    void draw(RenderContext& ctx, FrameView& frame) override;

    // Grass clumps in square cells, for cheap distance and view tests: a cell's clumps are the
    // run [first, first + count) of its terrain's clump texture.
    struct Cell {
        Vec3 centre;
        float radius = 0;
        int first = 0, count = 0;
    };
    static constexpr int kClumpVertices = 9;   // three blades of one triangle
    static constexpr int kTexelsPerClump = 4;  // TerrainDraw::kClumpFloats / 4
    static constexpr int kClumpRow = 256;      // clumps a texture row

private:
    // The CPU's: each terrain's mesh and grass, built again only when its shape or place changes.
    struct Built {
        std::uint64_t key = 0;
        std::shared_ptr<const Mesh> mesh;
        std::vector<Cell> cells;
        std::shared_ptr<const std::vector<float>> clumps;
        bool seen = false;
    };
    // The GL's: each terrain's mesh as uploaded.
    struct Uploaded {
        std::uint64_t key = 0;
        GpuMesh mesh;
        GLuint clumps = 0;  // RGBA32F, kTexelsPerClump texels a clump
        int clumpCount = 0;
        bool seen = false;
    };
    Built& built(const Terrain& t);
    // Makes `texture` hold `clumps` (as many as the GL's largest texture takes); their number.
    int uploadClumps(const std::vector<float>& clumps, GLuint& texture) const;
    void drawGrass(RenderContext& ctx, const FrameView& f);

    GlProgram grass_;
    LitPrograms pixelLit_, vertexLit_;  // the ground, by quality level
    GLuint bladesVao_ = 0;
    GLint maxTextureSize_ = 0;
    std::map<const Terrain*, Built> built_;
    std::map<const void*, Uploaded> uploaded_;
};

}  // namespace wattle

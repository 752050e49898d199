#pragma once
// The ground: each terrain's mesh (uploaded again only when its shape or place changes) and its
// grass clumps up to the detail distance, thinned and widened with distance. Grass goes first, so
// the ground's pixels under the blades fail the depth test instead of being shaded twice.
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

    // Grass instances (world space) in square cells, for cheap distance and view tests.
    struct Cell {
        Vec3 centre;
        float radius = 0;
        std::vector<DrawInstance> clumps;
        std::vector<Vec3> positions;
        std::vector<float> ranks;  // 0..1: the farther, the fewer clumps are drawn
    };

private:
    // The CPU's: each terrain's mesh and grass, built again only when its shape or place changes.
    struct Built {
        std::uint64_t key = 0;
        std::shared_ptr<const Mesh> mesh;
        std::vector<Cell> cells;
        bool seen = false;
    };
    // The GL's: each terrain's mesh as uploaded.
    struct Uploaded {
        std::uint64_t key = 0;
        GpuMesh mesh;
        bool seen = false;
    };
    Built& built(const Terrain& t);

    GlProgram grass_;
    LitPrograms pixelLit_, vertexLit_;  // the ground, by quality level
    GpuMesh clump_;
    std::map<const Terrain*, Built> built_;
    std::map<const void*, Uploaded> uploaded_;
};

}  // namespace wattle

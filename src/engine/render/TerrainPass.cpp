#include "engine/render/TerrainPass.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Shaders.h"
#include "engine/render/Terrain.h"
#include "engine/render/TerrainShaders.h"

namespace wattle {

namespace {

// Three crossed blades, 35 cm tall, each one triangle.
Mesh grassClumpMesh() {
    Mesh m;
    for (int k = 0; k < 3; ++k) {
        float a = static_cast<float>(k) * kPi / 3;
        Vec3 side{std::cos(a) * 0.07f, 0, std::sin(a) * 0.07f};
        Vec3 lean{std::sin(a) * 0.06f, 0, -std::cos(a) * 0.06f};
        auto base = static_cast<std::uint32_t>(m.positions.size());
        m.positions.push_back(-side);
        m.positions.push_back(side);
        m.positions.push_back(Vec3{0, 0.35f, 0} + lean);
        // Lit mostly like the ground beneath, so a field reads as one surface.
        Vec3 n = Vec3{lean.x, 1.0f, lean.z}.normalized();
        m.normals.insert(m.normals.end(), {n, n, n});
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
    }
    return m;
}

// A fixed, well-spread value from 0 to 1 for the k-th clump of a cell (the golden ratio's
// fractional steps), so thinning with distance removes clumps evenly across the cell.
float grassRank(std::size_t k) {
    double v = static_cast<double>(k) * 0.6180339887498949;
    return static_cast<float>(v - std::floor(v));
}

// Share of a cell's clumps drawn at `d` units from the eye: all of them up close, then thinning
// as the blades shrink to a few pixels; the ones left are widened to cover the same ground.
float grassKeep(float d) {
    constexpr float kFull = 16;  // units
    return d <= kFull ? 1.0f : std::max(0.3f, kFull / d);
}

// The grass clumps of a terrain to draw this frame, appended to `out`.
void gatherBlades(const std::vector<TerrainPass::Cell>& cells, Vec3 eye, float reach,
                  const Frustum& frustum, std::vector<DrawInstance>& out) {
    for (const auto& cell : cells) {
        if (distance(cell.centre, eye) - cell.radius > reach ||
            !frustum.intersectsSphere(cell.centre, cell.radius))
            continue;
        for (std::size_t k = 0; k < cell.clumps.size(); ++k) {
            float d2 = (cell.positions[k] - eye).lengthSquared();
            if (d2 >= reach * reach)
                continue;
            float keep = grassKeep(std::sqrt(d2));
            if (cell.ranks[k] >= keep)
                continue;
            DrawInstance inst = cell.clumps[k];
            if (keep < 1) {
                float widen = 1 / std::sqrt(keep);
                for (int i : {0, 1, 2, 8, 9, 10}) inst.model[static_cast<std::size_t>(i)] *= widen;
            }
            out.push_back(inst);
        }
    }
}

// The clumps of `t` sorted into cells of 8 units.
std::vector<TerrainPass::Cell> grassCells(const Terrain& t) {
    const SceneObject& o = t.object();
    constexpr float kCell = 8;
    int nx = std::max(1, static_cast<int>(std::ceil(t.size.x / kCell)));
    int nz = std::max(1, static_cast<int>(std::ceil(t.size.z / kCell)));
    std::vector<TerrainPass::Cell> cells(static_cast<std::size_t>(nx * nz));
    Mat4 world = Mat4::trs(o.position(), o.rotation(), o.worldScale());
    for (const GrassClump& c : t.grassClumps()) {
        int cx = clampValue(static_cast<int>((c.position.x / t.size.x + 0.5f) * nx), 0, nx - 1);
        int cz = clampValue(static_cast<int>((c.position.z / t.size.z + 0.5f) * nz), 0, nz - 1);
        auto& cell = cells[static_cast<std::size_t>(cz * nx + cx)];
        Vec3 wp = world.transformPoint(c.position);
        Mat4 model = Mat4::trs(wp, o.rotation() * Quat::fromEuler(0, c.yaw, 0),
                               scaled(o.worldScale(), Vec3::one() * c.scale));
        DrawInstance inst{
            model.m,
            {t.grassColor.r * c.shade, t.grassColor.g * c.shade, t.grassColor.b * c.shade, 1},
            {0, 0, 0, 0}};
        cell.clumps.push_back(inst);
        cell.positions.push_back(wp);
        cell.ranks.push_back(grassRank(cell.ranks.size()));
    }
    for (int z = 0; z < nz; ++z)
        for (int x = 0; x < nx; ++x) {
            auto& cell = cells[static_cast<std::size_t>(z * nx + x)];
            Vec3 local{(x + 0.5f) * kCell - t.size.x / 2, t.size.y * 0.5f,
                       (z + 0.5f) * kCell - t.size.z / 2};
            cell.centre = world.transformPoint(local);
            cell.radius = kCell * 0.75f * std::max(o.worldScale().x, o.worldScale().z) + t.size.y;
        }
    return cells;
}

}  // namespace

TerrainPass::~TerrainPass() {
    release(clump_);
    for (auto& [t, g] : terrains_) release(g.mesh);
}

bool TerrainPass::init(RenderContext& ctx, std::string& error) {
    if (!grass_.build(shaders::kGrassVertex, shaders::kGrassFragment, error) ||
        !pixelLit_.build(shaders::kTerrainVertex, shaders::kTerrainFragment, error) ||
        !vertexLit_.build(shaders::kTerrainVertex, shaders::kTerrainVertexLitFragment, error,
                          "#define VERTEX_LIT\n"))
        return false;
    for (const GlProgram* p : {&grass_, &pixelLit_, &vertexLit_}) ctx.lighting.attach(p->id());
    clump_ = upload(grassClumpMesh());
    return true;
}

TerrainPass::Uploaded& TerrainPass::uploaded(const Terrain& t) {
    const SceneObject& o = t.object();
    std::uint64_t key =
        t.shapeKey() ^ (o.transformVersion() * 0x9e3779b97f4a7c15ull) ^ o.creationIndex();
    Uploaded& g = terrains_[&t];
    g.seen = true;
    if (g.mesh.vao && g.key == key)
        return g;
    release(g.mesh);
    g.mesh = upload(t.buildMesh());
    g.key = key;
    g.cells = grassCells(t);
    return g;
}

void TerrainPass::drawGrass(RenderContext& ctx, const FrameView& f) {
    blades_.clear();
    for (Terrain* t : f.terrains) {
        float reach = std::min(t->detailObjectDistance, f.q.drawDistance);
        if (reach > 0)
            gatherBlades(terrains_[t].cells, f.eye, reach, f.frustum, blades_);
    }
    if (blades_.empty())
        return;
    grass_.use();
    glDisable(GL_CULL_FACE);
    ctx.instances.drawInstances(clump_, blades_.data(), blades_.size(), ctx.stats);
    glEnable(GL_CULL_FACE);
}

void TerrainPass::draw(RenderContext& ctx, FrameView& f) {
    for (auto& [t, g] : terrains_) g.seen = false;
    for (Terrain* t : f.terrains) uploaded(*t);
    for (auto it = terrains_.begin(); it != terrains_.end();)
        if (!it->second.seen) {
            release(it->second.mesh);
            it = terrains_.erase(it);
        } else {
            ++it;
        }

    drawGrass(ctx, f);
    for (Terrain* t : f.terrains) {
        const SceneObject& o = t->object();
        MaterialKind kind = MaterialKind::Grass;
        materialByName(t->material, kind);
        // Lit a vertex only where that loses no more than a fine grain: a patterned ground
        // (stones, planks) and shadows need the pixel.
        bool plain = kind == MaterialKind::Grass || kind == MaterialKind::Plain;
        GlProgram& ground =
            f.q.groundPixelLit || f.shadowMode != 0 || !plain ? pixelLit_ : vertexLit_;
        ground.use();
        GLint materialAt = ground.at("u_material");
        DrawInstance inst{Mat4::trs(o.position(), o.rotation(), o.worldScale()).m,
                          {t->color.r, t->color.g, t->color.b, 1},
                          {0, 0, 0, 0}};
        glUniform1i(materialAt, static_cast<int>(kind));
        ctx.instances.drawInstances(terrains_[t].mesh, &inst, 1, ctx.stats);
    }
}

}  // namespace wattle

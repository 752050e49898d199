#include "engine/render/TerrainPass.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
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
    // k = 0, 1, 2, 3 gives 0, 0.618, 0.236, 0.854, so even the first few ranks are spread out.
    // Rank 0 is below every value of grassKeep, so thinning leaves a cell's first clump.
    double v = static_cast<double>(k) * 0.6180339887498949;
    return static_cast<float>(v - std::floor(v));
}

// Share of a cell's clumps drawn at `d` units from the eye: all of them up close, then thinning
// as the blades shrink to a few pixels; the ones left are widened to cover the same ground.
float grassKeep(float d) {
    constexpr float kFull = 16;  // units
    // At 32 units half the clumps stay; the floor of 0.3 is reached from about 53 units.
    return d <= kFull ? 1.0f : std::max(0.3f, kFull / d);
}

// The grass clumps of a terrain to draw this frame, appended to `out`.
void gatherBlades(const std::vector<TerrainPass::Cell>& cells, Vec3 eye, float reach,
                  const Frustum& frustum, std::vector<DrawInstance>& out) {
    for (const auto& cell : cells) {
        // Whole cells go first: one whose nearest point is beyond reach, or whose sphere is out of
        // view, costs no look at its clumps.
        if (distance(cell.centre, eye) - cell.radius > reach ||
            !frustum.intersectsSphere(cell.centre, cell.radius))
            continue;
        for (std::size_t k = 0; k < cell.clumps.size(); ++k) {
            float d2 = (cell.positions[k] - eye).lengthSquared();
            if (d2 >= reach * reach)
                continue;
            float keep = grassKeep(std::sqrt(d2));
            // A clump's rank is fixed, so as the eye comes nearer clumps are added and those
            // already drawn stay.
            if (cell.ranks[k] >= keep)
                continue;
            DrawInstance inst = cell.clumps[k];
            if (keep < 1) {
                // Elements 0-2 and 8-10 are the x and z columns; the height column, 4-6, is left
                // alone. At keep 0.5 both widths grow by 1.41, which doubles the ground a clump
                // covers.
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
    auto cellOf = [&](const GrassClump& c) -> TerrainPass::Cell& {
        int cx = clampValue(static_cast<int>((c.position.x / t.size.x + 0.5f) * nx), 0, nx - 1);
        int cz = clampValue(static_cast<int>((c.position.z / t.size.z + 0.5f) * nz), 0, nz - 1);
        return cells[static_cast<std::size_t>(cz * nx + cx)];
    };
    // Counted first, so each cell holds its clumps without a grown vector's spare room (kept
    // for as long as the level).
    std::vector<std::size_t> counts(cells.size(), 0);
    for (const GrassClump& c : t.grassClumps())
        ++counts[static_cast<std::size_t>(&cellOf(c) - cells.data())];
    for (std::size_t i = 0; i < cells.size(); ++i) {
        cells[i].clumps.reserve(counts[i]);
        cells[i].positions.reserve(counts[i]);
        cells[i].ranks.reserve(counts[i]);
    }
    for (const GrassClump& c : t.grassClumps()) {
        auto& cell = cellOf(c);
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
    for (auto& [id, g] : uploaded_) release(g.mesh);
}

Result<> TerrainPass::init(RenderContext& ctx) {
    if (Result<> built = grass_.build(shaders::kGrassVertex, shaders::kGrassFragment); !built)
        return built;
    if (Result<> built =
            pixelLit_.init(shaders::kTerrainVertex, shaders::kTerrainFragment, ctx.lighting);
        !built)
        return built;
    if (Result<> built =
            vertexLit_.init(shaders::kTerrainVertex, shaders::kTerrainVertexLitFragment,
                            ctx.lighting, "#define VERTEX_LIT\n");
        !built)
        return built;
    ctx.lighting.attach(grass_.id());
    clump_ = upload(grassClumpMesh());
    return {};
}

TerrainPass::Built& TerrainPass::built(const Terrain& t) {
    const SceneObject& o = t.object();
    // The map goes by address, and a new terrain may get the address of a destroyed one;
    // creationIndex tells them apart. The transform counts because the grass cells hold world
    // positions, and its multiplier spreads the version over the high bits, away from the creation
    // index.
    std::uint64_t key =
        t.shapeKey() ^ (o.transformVersion() * 0x9e3779b97f4a7c15ull) ^ o.creationIndex();
    Built& b = built_[&t];
    b.seen = true;
    if (b.mesh && b.key == key)
        return b;
    // A new Mesh replaces the old one instead of changing it, so a TerrainDraw still holding the
    // old pointer keeps its data.
    b.mesh = std::make_shared<const Mesh>(t.buildMesh());
    b.key = key;
    b.cells = grassCells(t);
    return b;
}

void TerrainPass::prepare(World& world, FrameView& f) {
    for (auto& [t, b] : built_) b.seen = false;
    std::vector<Terrain*> terrains = world.active<Terrain>();
    for (Terrain* t : terrains) {
        const Built& b = built(*t);
        float reach = std::min(t->detailObjectDistance, f.q.drawDistance);
        if (reach > 0)
            gatherBlades(b.cells, f.eye, reach, f.frustum, f.blades);
        const SceneObject& o = t->object();
        TerrainDraw d;
        d.id = t;
        d.key = b.key;
        d.mesh = b.mesh;
        // Place and ground colour are read anew each frame, so a new ground colour needs no
        // rebuild.
        d.instance = {Mat4::trs(o.position(), o.rotation(), o.worldScale()).m,
                      {t->color.r, t->color.g, t->color.b, 1},
                      {0, 0, 0, 0}};
        materialByName(t->material, d.material);
        // Lit a vertex only where that loses no more than a fine grain: a patterned ground
        // (stones, planks) and shadows need the pixel.
        bool plain = d.material == MaterialKind::Grass || d.material == MaterialKind::Plain;
        // What is left for the vertex-lit program is grass or plain ground, without shadows and
        // with groundPixelLit off.
        d.pixelLit = f.q.groundPixelLit || f.shadowMode != 0 || !plain;
        f.terrains.push_back(std::move(d));
    }
    std::erase_if(built_, [](const auto& entry) { return !entry.second.seen; });
}

void TerrainPass::draw(RenderContext& ctx, FrameView& f) {
    for (auto& [id, g] : uploaded_) g.seen = false;
    for (const TerrainDraw& d : f.terrains) {
        Uploaded& g = uploaded_[d.id];
        g.seen = true;
        if (!g.mesh.vao || g.key != d.key) {
            release(g.mesh);
            g.mesh = upload(*d.mesh);
            g.key = d.key;
        }
    }
    for (auto it = uploaded_.begin(); it != uploaded_.end();)
        if (!it->second.seen) {
            release(it->second.mesh);
            it = uploaded_.erase(it);
        } else {
            ++it;
        }

    if (!f.blades.empty()) {
        grass_.use();
        glDisable(GL_CULL_FACE);
        ctx.instances.drawInstances(clump_, f.blades.data(), f.blades.size(), ctx.stats);
        glEnable(GL_CULL_FACE);
    }
    for (const TerrainDraw& d : f.terrains) {
        // The vertex-lit ground is drawn only without shadows.
        bool ready =
            d.pixelLit ? pixelLit_.use(d.material, f.shadowMode) : vertexLit_.use(d.material, 0);
        if (ready)
            ctx.instances.drawInstances(uploaded_[d.id].mesh, &d.instance, 1, ctx.stats);
    }
}

}  // namespace wattle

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
// fractional steps), so thinning with distance removes clumps evenly across the cell. The
// vertex shader draws a share of them by distance (all up close, then thinning as the blades
// shrink to a few pixels, the ones left widened to cover the same ground).
float grassRank(std::size_t k) {
    double v = static_cast<double>(k) * 0.6180339887498949;
    return static_cast<float>(v - std::floor(v));
}

// The clumps of `t` sorted into cells of 8 units, each cell's clumps one run in `clumps`: per
// clump its place and rank, then its model's three axes, each with a channel of its colour.
std::vector<TerrainPass::Cell> grassCells(const Terrain& t, std::vector<float>& clumps) {
    const SceneObject& o = t.object();
    constexpr float kCell = 8;
    int nx = std::max(1, static_cast<int>(std::ceil(t.size.x / kCell)));
    int nz = std::max(1, static_cast<int>(std::ceil(t.size.z / kCell)));
    std::vector<std::vector<float>> byCell(static_cast<std::size_t>(nx * nz));
    Mat4 world = Mat4::trs(o.position(), o.rotation(), o.worldScale());
    for (const GrassClump& c : t.grassClumps()) {
        int cx = clampValue(static_cast<int>((c.position.x / t.size.x + 0.5f) * nx), 0, nx - 1);
        int cz = clampValue(static_cast<int>((c.position.z / t.size.z + 0.5f) * nz), 0, nz - 1);
        auto& cell = byCell[static_cast<std::size_t>(cz * nx + cx)];
        Vec3 wp = world.transformPoint(c.position);
        Mat4 model = Mat4::trs(wp, o.rotation() * Quat::fromEuler(0, c.yaw, 0),
                               scaled(o.worldScale(), Vec3::one() * c.scale));
        Color colour{t.grassColor.r * c.shade, t.grassColor.g * c.shade, t.grassColor.b * c.shade,
                     1};
        float rank = grassRank(cell.size() / TerrainDraw::kClumpFloats);
        const auto& m = model.m;
        cell.insert(cell.end(), {wp.x, wp.y, wp.z, rank,         //
                                 m[0], m[1], m[2], colour.r,     // the x axis
                                 m[4], m[5], m[6], colour.g,     // y
                                 m[8], m[9], m[10], colour.b});  // z
    }
    std::vector<TerrainPass::Cell> cells(byCell.size());
    for (int z = 0; z < nz; ++z)
        for (int x = 0; x < nx; ++x) {
            auto i = static_cast<std::size_t>(z * nx + x);
            TerrainPass::Cell& cell = cells[i];
            Vec3 local{(x + 0.5f) * kCell - t.size.x / 2, t.size.y * 0.5f,
                       (z + 0.5f) * kCell - t.size.z / 2};
            cell.centre = world.transformPoint(local);
            cell.radius = kCell * 0.75f * std::max(o.worldScale().x, o.worldScale().z) + t.size.y;
            cell.first = static_cast<int>(clumps.size() / TerrainDraw::kClumpFloats);
            cell.count = static_cast<int>(byCell[i].size() / TerrainDraw::kClumpFloats);
            clumps.insert(clumps.end(), byCell[i].begin(), byCell[i].end());
        }
    return cells;
}

// The runs of clumps in the cells within `reach` and in view, neighbouring runs joined.
void grassInView(const std::vector<TerrainPass::Cell>& cells, Vec3 eye, float reach,
                 const Frustum& frustum, std::vector<std::pair<int, int>>& out) {
    for (const auto& cell : cells) {
        if (cell.count == 0 || distance(cell.centre, eye) - cell.radius > reach ||
            !frustum.intersectsSphere(cell.centre, cell.radius))
            continue;
        if (!out.empty() && out.back().first + out.back().second == cell.first)
            out.back().second += cell.count;
        else
            out.emplace_back(cell.first, cell.count);
    }
}

}  // namespace

TerrainPass::~TerrainPass() {
    for (auto& [id, g] : uploaded_) {
        release(g.mesh);
        glDeleteTextures(1, &g.clumps);
    }
    if (bladesVao_)
        glDeleteVertexArrays(1, &bladesVao_);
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
    // The blades' corners and normals, which every clump's vertices pick by their number.
    Mesh clump = grassClumpMesh();
    std::vector<float> corners, normals;
    for (std::size_t i = 0; i < clump.positions.size(); ++i) {
        corners.insert(corners.end(),
                       {clump.positions[i].x, clump.positions[i].y, clump.positions[i].z});
        normals.insert(normals.end(), {clump.normals[i].x, clump.normals[i].y, clump.normals[i].z});
    }
    grass_.use();
    glUniform3fv(grass_.at("u_corner"), static_cast<GLsizei>(clump.positions.size()),
                 corners.data());
    glUniform3fv(grass_.at("u_normal"), static_cast<GLsizei>(clump.normals.size()), normals.data());
    grass_.set("u_clumps", 2);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    // The blades have no vertex inputs: a clump's vertices fetch it from its texture.
    glGenVertexArrays(1, &bladesVao_);
    return {};
}

TerrainPass::Built& TerrainPass::built(const Terrain& t) {
    const SceneObject& o = t.object();
    std::uint64_t key =
        t.shapeKey() ^ (o.transformVersion() * 0x9e3779b97f4a7c15ull) ^ o.creationIndex();
    Built& b = built_[&t];
    b.seen = true;
    if (b.mesh && b.key == key)
        return b;
    b.mesh = std::make_shared<const Mesh>(t.buildMesh());
    b.key = key;
    auto clumps = std::make_shared<std::vector<float>>();
    b.cells = grassCells(t, *clumps);
    b.clumps = std::move(clumps);
    return b;
}

void TerrainPass::prepare(World& world, FrameView& f) {
    for (auto& [t, b] : built_) b.seen = false;
    std::vector<Terrain*> terrains = world.active<Terrain>();
    for (Terrain* t : terrains) {
        const Built& b = built(*t);
        float reach = std::min(t->detailObjectDistance, f.q.drawDistance);
        const SceneObject& o = t->object();
        TerrainDraw d;
        d.id = t;
        d.key = b.key;
        d.mesh = b.mesh;
        d.clumps = b.clumps;
        d.grassReach = reach;
        if (reach > 0)
            grassInView(b.cells, f.eye, reach, f.frustum, d.grassInView);
        d.instance = {Mat4::trs(o.position(), o.rotation(), o.worldScale()).m,
                      {t->color.r, t->color.g, t->color.b, 1},
                      {0, 0, 0, 0}};
        materialByName(t->material, d.material);
        // Lit a vertex only where that loses no more than a fine grain: a patterned ground
        // (stones, planks) and shadows need the pixel.
        bool plain = d.material == MaterialKind::Grass || d.material == MaterialKind::Plain;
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
            glDeleteTextures(1, &g.clumps);
            g.clumps = 0;
            g.clumpCount = uploadClumps(*d.clumps, g.clumps);
        }
    }
    for (auto it = uploaded_.begin(); it != uploaded_.end();)
        if (!it->second.seen) {
            release(it->second.mesh);
            glDeleteTextures(1, &it->second.clumps);
            it = uploaded_.erase(it);
        } else {
            ++it;
        }

    drawGrass(ctx, f);
    for (const TerrainDraw& d : f.terrains) {
        // The vertex-lit ground is drawn only without shadows.
        bool ready =
            d.pixelLit ? pixelLit_.use(d.material, f.shadowMode) : vertexLit_.use(d.material, 0);
        if (ready)
            ctx.instances.drawInstances(uploaded_[d.id].mesh, &d.instance, 1, ctx.stats);
    }
}

}  // namespace wattle

namespace wattle {

int TerrainPass::uploadClumps(const std::vector<float>& clumps, GLuint& texture) const {
    constexpr int kRow = kClumpRow * kTexelsPerClump;  // texels
    int count = static_cast<int>(clumps.size() / TerrainDraw::kClumpFloats);
    count = std::min(count, std::max(maxTextureSize_, 1) * kClumpRow);
    if (count == 0)
        return 0;
    int rows = (count + kClumpRow - 1) / kClumpRow;
    int fullRows = count / kClumpRow;
    glGenTextures(1, &texture);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA32F, kRow, rows);
    // The full rows straight from the clumps; the last, partly filled, through a padded copy.
    if (fullRows > 0)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kRow, fullRows, GL_RGBA, GL_FLOAT, clumps.data());
    if (rows > fullRows) {
        std::vector<float> last(static_cast<std::size_t>(kRow) * 4, 0.0f);
        auto from = clumps.begin() + static_cast<std::ptrdiff_t>(fullRows) * kRow * 4;
        std::copy(from,
                  from + static_cast<std::ptrdiff_t>(count % kClumpRow) * TerrainDraw::kClumpFloats,
                  last.begin());
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, fullRows, kRow, 1, GL_RGBA, GL_FLOAT, last.data());
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    return count;
}

void TerrainPass::drawGrass(RenderContext& ctx, const FrameView& f) {
    bool begun = false;
    for (const TerrainDraw& d : f.terrains) {
        const Uploaded& g = uploaded_[d.id];
        if (d.grassInView.empty() || g.clumpCount == 0)
            continue;
        if (!begun) {
            begun = true;
            grass_.use();
            glDisable(GL_CULL_FACE);
            glBindVertexArray(bladesVao_);
            glActiveTexture(GL_TEXTURE2);
        }
        glBindTexture(GL_TEXTURE_2D, g.clumps);
        grass_.set("u_reach", d.grassReach);
        for (auto [first, count] : d.grassInView) {
            count = std::min(count, g.clumpCount - first);
            if (count <= 0)
                continue;
            glDrawArrays(GL_TRIANGLES, first * kClumpVertices, count * kClumpVertices);
            ctx.stats.count(static_cast<long long>(count) * kClumpVertices, 1);
        }
    }
    if (!begun)
        return;
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
    glEnable(GL_CULL_FACE);
}

}  // namespace wattle

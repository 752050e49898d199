#include "engine/render/Terrain.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/ContentLimits.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace wattle {

namespace {

Terrain::CreateHook& createHook() {
    static Terrain::CreateHook hook = nullptr;
    return hook;
}

// Unsigned arithmetic wraps by definition, so negative cells are fine. The shifts carry high bits
// down into the low ones.
std::uint32_t hash(std::int32_t x, std::int32_t z, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(z) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
float hash01(std::int32_t x, std::int32_t z, std::uint32_t seed) {
    // Keeps the top 24 bits, as many as a float holds exactly, so the result stays below 1: the
    // largest is 16777215 / 16777216.
    return static_cast<float>(hash(x, z, seed) >> 8) / static_cast<float>(1u << 24);
}

// Smooth value noise from 0 to 1.
float valueNoise(float x, float z, std::uint32_t seed) {
    // floor rather than a plain cast, which would turn -0.5 into 0 and fold the cells on both
    // sides of zero together.
    float fx = std::floor(x), fz = std::floor(z);
    auto ix = static_cast<std::int32_t>(fx), iz = static_cast<std::int32_t>(fz);
    float tx = x - fx, tz = z - fz;
    // This fade has zero slope at 0 and 1, so neighbouring cells meet without a crease; 0.25
    // becomes 0.15625.
    tx = tx * tx * (3 - 2 * tx);
    tz = tz * tz * (3 - 2 * tz);
    float a = hash01(ix, iz, seed), b = hash01(ix + 1, iz, seed);
    float c = hash01(ix, iz + 1, seed), d = hash01(ix + 1, iz + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * tz;
}

}  // namespace

void Terrain::setCreateHook(CreateHook hook) {
    // Replaces any earlier hook. Only terrains whose onCreate runs afterwards get it, so set it
    // before they are created.
    createHook() = hook;
}

void Terrain::onCreate() {
    // A mismatch is only reported here; the same size test in useSamples, made on each call, is
    // what picks the recipe.
    if (!heights.empty() && heights.size() != static_cast<std::size_t>(res()) * res()) {
        logWarning("object \"" + object().name() + "\": Terrain heights has " +
                   std::to_string(heights.size()) + " values, resolution " +
                   std::to_string(resolution) + " needs " + std::to_string(res() * res()) +
                   "; the height recipe is used instead");
    }
    if (createHook())
        createHook()(*this);
}

int Terrain::res() const {
    // At least 2 samples, because spacings divide by res() - 1; at most 257, which is 256 cells a
    // side.
    return clampValue(resolution, 2, 257);
}

bool Terrain::useSamples() const {
    return heights.size() == static_cast<std::size_t>(res()) * res();
}

float Terrain::sampleHeight(int i, int j) const {
    int n = res();
    i = clampValue(i, 0, n - 1);
    j = clampValue(j, 0, n - 1);
    if (useSamples())
        return clamp01(heights[static_cast<std::size_t>(j * n + i)]) * size.y;
    float x = (static_cast<float>(i) / (n - 1) - 0.5f) * size.x;
    float z = (static_cast<float>(j) / (n - 1) - 0.5f) * size.z;
    // Outside the flat middle the hills rise over 15 units to their full height. They start one
    // sample spacing out, so every triangle touching the middle is flat to its edge.
    float cell = std::max(size.x, size.z) / static_cast<float>(n - 1);
    // With the defaults, cell is 100 / 48 = 2.08, so hills start 42.08 from the centre along x or
    // z. At the edge, 50, out is 7.92 and ramp 0.53, smoothed to 0.54.
    float out = std::max(std::abs(x), std::abs(z)) - flatSize - cell;
    if (out <= 0)
        return 0;
    float ramp = clamp01(out / 15.0f);
    ramp = ramp * ramp * (3 - 2 * ramp);
    float s = std::max(1.0f, hillScale);
    auto sd = static_cast<std::uint32_t>(seed);
    float n1 = valueNoise(x / s, z / s, sd) * 0.65f +
               valueNoise(x / s * 2.3f, z / s * 2.3f, sd + 7) * 0.35f;
    // n1 lies from 0 to 1, as its two weights add up to 1. At full ramp the height thus runs from
    // a quarter of size.y to all of it.
    return size.y * ramp * (0.25f + 0.75f * n1);
}

float Terrain::heightAt(float x, float z) const {
    int n = res();
    float gx = (x / size.x + 0.5f) * (n - 1), gz = (z / size.z + 0.5f) * (n - 1);
    if (gx < 0 || gz < 0 || gx > n - 1 || gz > n - 1)
        return 0;
    // On the far edge gx equals n - 1; the cap keeps the last cell, with tx = 1, instead of one
    // past it.
    int i = std::min(static_cast<int>(gx), n - 2), j = std::min(static_cast<int>(gz), n - 2);
    float tx = gx - i, tz = gz - j;
    float h00 = sampleHeight(i, j), h10 = sampleHeight(i + 1, j);
    float h01 = sampleHeight(i, j + 1), h11 = sampleHeight(i + 1, j + 1);
    // Each cell is split along its (i, j)-(i+1, j+1) diagonal, as buildMesh does.
    if (tx >= tz)
        return h00 + (h10 - h00) * tx + (h11 - h10) * tz;
    return h00 + (h11 - h01) * tx + (h01 - h00) * tz;
}

void Terrain::triangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    int n = res();
    vertices.clear();
    indices.clear();
    vertices.reserve(static_cast<std::size_t>(n) * n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            vertices.push_back({(static_cast<float>(i) / (n - 1) - 0.5f) * size.x,
                                sampleHeight(i, j),
                                (static_cast<float>(j) / (n - 1) - 0.5f) * size.z});
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i) {
            int a = j * n + i, b = a + 1, c = a + n, d = c + 1;
            // Counter-clockwise seen from above (+y): a, d, b and a, c, d.
            indices.insert(indices.end(), {a, d, b, a, c, d});
        }
}

Mesh Terrain::buildMesh() const {
    std::vector<Vec3> v;
    std::vector<int> idx;
    triangles(v, idx);
    Mesh m;
    m.positions = v;
    m.normals.assign(v.size(), Vec3{});
    for (std::size_t k = 0; k < idx.size(); k += 3) {
        Vec3 a = v[idx[k]], b = v[idx[k + 1]], c = v[idx[k + 2]];
        // Left at full length, twice the triangle's area, so larger triangles pull a shared
        // vertex's normal more.
        Vec3 nrm = cross(b - a, c - a);
        for (int q = 0; q < 3; ++q) m.normals[idx[k + q]] += nrm;
        for (int q = 0; q < 3; ++q) m.indices.push_back(static_cast<std::uint32_t>(idx[k + q]));
    }
    for (Vec3& nrm : m.normals) nrm = nrm.normalized();
    return m;
}

std::vector<GrassClump> Terrain::grassClumps() const {
    std::vector<GrassClump> out;
    if (grassDensity <= 0)
        return out;
    // One candidate a cell of `step` units, jittered, so the pattern does not look like a grid.
    float step = 1.0f / std::sqrt(std::min(grassDensity, 16.0f));
    // The side is capped as a file is read; a console may set anything since.
    float side = std::sqrt(static_cast<float>(kMaxGrassClumps));
    auto cells = [&](float v) {
        float n = v / step;
        return n > 0 ? static_cast<int>(std::min(n, side)) : 0;  // NaN: none
    };
    int nx = cells(size.x), nz = cells(size.z);
    auto sd = static_cast<std::uint32_t>(seed) * 31u + 5u;
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i) {
            float x = -size.x / 2 + (i + hash01(i, j, sd)) * step;
            float z = -size.z / 2 + (j + hash01(i, j, sd + 1)) * step;
            // Patches: thick in some places, thin in others.
            if (valueNoise(x / 7, z / 7, sd + 2) < 0.3f)
                continue;
            GrassClump g;
            g.position = {x, heightAt(x, z), z};
            g.yaw = hash01(i, j, sd + 3) * 360;
            g.scale = 0.7f + 0.6f * hash01(i, j, sd + 4);
            g.shade = 0.8f + 0.35f * hash01(i, j, sd + 5);
            out.push_back(g);
        }
    return out;
}

std::uint64_t Terrain::shapeKey() const {
    std::uint64_t h = 1469598103934665603ull;
    // Mixes each float's bits and multiplies every time, so the order counts: two settings that
    // swap values change the key.
    auto mix = [&](float f) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    };
    mix(size.x), mix(size.y), mix(size.z), mix(static_cast<float>(resolution)), mix(flatSize);
    mix(hillScale), mix(static_cast<float>(seed)), mix(grassDensity);
    mix(static_cast<float>(heights.size()));
    for (float v : heights) mix(v);
    return h;
}

void Terrain::describe(TypeBuilder<Terrain>& t) {
    t.field("detailObjectDistance", &Terrain::detailObjectDistance)
        .field("size", &Terrain::size)
        .field("resolution", &Terrain::resolution)
        .field("heights", &Terrain::heights)
        .field("flatSize", &Terrain::flatSize)
        .field("hillScale", &Terrain::hillScale)
        .field("seed", &Terrain::seed)
        .field("grassDensity", &Terrain::grassDensity)
        .field("color", &Terrain::color)
        .field("grassColor", &Terrain::grassColor)
        .field("material", &Terrain::material)
        .sceneCosts([](const Terrain& t) -> std::vector<ComponentType::SceneCost> {
            double cells = static_cast<double>(t.res()) * t.res();
            double clumps =
                static_cast<double>(t.size.x) * t.size.z * std::clamp(t.grassDensity, 0.0f, 16.0f);
            return {{"terrain cells", kMaxTerrainCellsPerScene, cells, "resolution"},
                    {"grass clumps", kMaxGrassClumpsPerScene, clumps, "grassDensity"}};
        })
        .checkWhole([](Terrain& t) -> std::pair<std::string, std::string> {
            auto side = [](float v) { return std::isfinite(v) && v >= 0 && v <= kMaxTerrainSide; };
            if (!side(t.size.x) || !side(t.size.z))
                return {"size", "width and depth run from 0 to " +
                                    std::to_string(static_cast<int>(kMaxTerrainSide)) + " units"};
            double clumps =
                static_cast<double>(t.size.x) * t.size.z * std::clamp(t.grassDensity, 0.0f, 16.0f);
            if (clumps > kMaxGrassClumps)
                return {"grassDensity",
                        "asks for " + std::to_string(static_cast<long long>(clumps)) +
                            " grass clumps (width x depth x density); at most " +
                            std::to_string(static_cast<long long>(kMaxGrassClumps))};
            return {};
        });
}

WATTLE_COMPONENT(Terrain);

}  // namespace wattle

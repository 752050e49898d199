#include "engine/nav/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstring>
#include <string>

namespace wattle {

void NavMeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}

namespace {

// Polygon flags the query filters look for; Detour skips polygons with no flag at all.
constexpr unsigned short kWalkFlag = 1;
// A solo mesh over a larger grid costs hundreds of megabytes; such a level wants tiles.
constexpr long long kMaxGridCells = 4096LL * 4096LL;

// Keeps Recast's own error lines so a failed step can say why.
class BakeContext : public rcContext {
public:
    BakeContext() : rcContext(true) { enableTimer(false); }
    std::string lastError;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR)
            lastError.assign(msg, static_cast<std::size_t>(len));
    }
};

template <class T, void (*Free)(T*)>
struct RecastPtr {
    T* p;
    explicit RecastPtr(T* ptr) : p(ptr) {}
    ~RecastPtr() { Free(p); }
    RecastPtr(const RecastPtr&) = delete;
    RecastPtr& operator=(const RecastPtr&) = delete;
    T& operator*() const { return *p; }
    T* operator->() const { return p; }
    // Frees a stage the rest of the bake no longer reads, so the stages' peak stays low.
    void reset() {
        Free(p);
        p = nullptr;
    }
};

std::string checkSettings(const NavBakeSettings& s) {
    auto positive = [](float v) { return std::isfinite(v) && v > 0; };
    if (!positive(s.cellSize))
        return "cell size must be above 0";
    if (!positive(s.cellHeight))
        return "cell height must be above 0";
    if (!(std::isfinite(s.agentRadius) && s.agentRadius >= 0))
        return "agent radius must be 0 or more";
    if (!(std::isfinite(s.agentHeight) && s.agentHeight >= 3 * s.cellHeight))
        return "agent height must be at least three cell heights";
    if (!(std::isfinite(s.agentMaxClimb) && s.agentMaxClimb >= 0))
        return "max climb must be 0 or more";
    if (!(std::isfinite(s.agentMaxSlope) && s.agentMaxSlope >= 0 && s.agentMaxSlope < 90))
        return "max slope must be from 0 up to (not including) 90 degrees";
    if (s.vertsPerPoly < 3 || s.vertsPerPoly > DT_VERTS_PER_POLYGON)
        return "vertices per polygon must be 3 to 6";
    return {};
}

std::string checkGeometry(const NavGeometry& g) {
    if (g.xyz.size() % 3 != 0)
        return "vertex list holds " + std::to_string(g.xyz.size()) +
               " numbers, not a multiple of 3";
    if (g.indices.size() % 3 != 0)
        return "index list holds " + std::to_string(g.indices.size()) +
               " indices, not a multiple of 3";
    if (g.indices.empty())
        return "no triangles to bake";
    for (std::size_t i = 0; i < g.xyz.size(); ++i)
        if (!std::isfinite(g.xyz[i]))
            return "vertex " + std::to_string(i / 3) + " is not a finite point";
    const long long vertexCount = static_cast<long long>(g.xyz.size() / 3);
    for (std::size_t i = 0; i < g.indices.size(); ++i)
        if (g.indices[i] < 0 || g.indices[i] >= vertexCount)
            return "triangle " + std::to_string(i / 3) + " refers to vertex " +
                   std::to_string(g.indices[i]) + " of " + std::to_string(vertexCount);
    return {};
}

std::string failed(const char* step, const BakeContext& ctx) {
    std::string out = std::string(step) + " failed";
    if (!ctx.lastError.empty())
        out += ": " + ctx.lastError;
    return out;
}

using Heightfield = RecastPtr<rcHeightfield, rcFreeHeightField>;
using CompactHeightfield = RecastPtr<rcCompactHeightfield, rcFreeCompactHeightfield>;
using ContourSet = RecastPtr<rcContourSet, rcFreeContourSet>;
using PolyMesh = RecastPtr<rcPolyMesh, rcFreePolyMesh>;
using PolyMeshDetail = RecastPtr<rcPolyMeshDetail, rcFreePolyMeshDetail>;

// Recast's grid and agent in cells, over the bounds of the geometry.
rcConfig makeConfig(const NavGeometry& geometry, const NavBakeSettings& s) {
    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    // Recast's slope test is strict; the small margin keeps a ramp of exactly the limit walkable.
    cfg.walkableSlopeAngle = s.agentMaxSlope + 0.01f;
    // Heights round up (never less headroom), the climb down (never a higher step); the small
    // margin keeps 0.4 / 0.2 from landing just under 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch - 1e-4f));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch + 1e-4f));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs - 1e-4f));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
    cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
    cfg.maxVertsPerPoly = s.vertsPerPoly;
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
    rcCalcBounds(geometry.xyz.data(), static_cast<int>(geometry.xyz.size() / 3), cfg.bmin,
                 cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

std::string checkGrid(const rcConfig& cfg) {
    if (cfg.width < 1 || cfg.height < 1)  // Recast would write past an empty grid
        return "nothing walkable: the geometry has no extent across x or z";
    if (static_cast<long long>(cfg.width) * cfg.height > kMaxGridCells)
        return "the geometry spans " + std::to_string(cfg.width) + " x " +
               std::to_string(cfg.height) + " cells, more than one mesh can hold (4096 x " +
               "4096); check for stray vertices far from the level";
    return {};
}

// Voxelises the walkable triangles.
std::string rasterise(BakeContext& ctx, const rcConfig& cfg, const NavGeometry& geometry,
                      Heightfield& solid) {
    const float* verts = geometry.xyz.data();
    const int nverts = static_cast<int>(geometry.xyz.size() / 3);
    const int* tris = geometry.indices.data();
    const int ntris = static_cast<int>(geometry.indices.size() / 3);
    if (!solid.p || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                         cfg.cs, cfg.ch))
        return failed("height field", ctx);
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, tris, ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nverts, tris, areas.data(), ntris, *solid,
                              cfg.walkableClimb))
        return failed("rasterising", ctx);
    return {};
}

// Walk over low bumps; drop spans without headroom. Recast's ledge filter is left out: it also
// drops every span whose neighbours differ by more than one climb, which at 0.3 cells and a 0.4
// climb cuts slopes off at about 34 degrees, short of what the player walks. Drops still keep
// agents away: a span with no walkable neighbour is an edge the erosion moves the mesh an agent
// radius back from, as it does at walls.
void filterSpans(BakeContext& ctx, const rcConfig& cfg, Heightfield& solid) {
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
}

std::string compactAndErode(BakeContext& ctx, const rcConfig& cfg, Heightfield& solid,
                            CompactHeightfield& chf) {
    if (!chf.p ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return failed("compact height field", ctx);
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
        return failed("eroding by the agent radius", ctx);
    return {};
}

std::string partition(BakeContext& ctx, const rcConfig& cfg, const NavBakeSettings& s,
                      CompactHeightfield& chf) {
    bool partitioned = false;
    if (s.partition == NavPartition::Watershed) {
        partitioned = rcBuildDistanceField(&ctx, *chf) &&
                      rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    } else {
        partitioned = rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    }
    if (!partitioned)
        return failed("building regions", ctx);
    return {};
}

// Region outlines, then polygons over them, then the detail mesh that follows the ground's
// height; the polygons come out flagged for the query filters.
std::string buildPolygons(BakeContext& ctx, const rcConfig& cfg, CompactHeightfield& chf,
                          ContourSet& cset, PolyMesh& pmesh, PolyMeshDetail& dmesh) {
    if (!cset.p || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return failed("contours", ctx);
    if (!pmesh.p || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
        return failed("polygon mesh", ctx);
    cset.reset();
    if (!dmesh.p || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                           cfg.detailSampleMaxError, *dmesh))
        return failed("detail mesh", ctx);
    if (pmesh->npolys == 0)
        return "nothing walkable: no upward surface wide and clear enough for the agent";
    if (pmesh->nverts >= 0xffff)
        return "the mesh has " + std::to_string(pmesh->nverts) +
               " vertices, more than one Detour tile holds";
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    return {};
}

// Packs the polygons into Detour's tile data and hands it to a new mesh.
std::string packForDetour(const NavBakeSettings& s, const rcConfig& cfg, const PolyMesh& pmesh,
                          const PolyMeshDetail& dmesh, NavMeshPtr& out) {
    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof(params));
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize))
        return "packing the mesh for Detour failed";
    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh) {
        dtFree(data);
        return "out of memory for the navigation mesh";
    }
    // The mesh owns the data from here on and frees it with itself.
    if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return "Detour refused the mesh data";
    }
    out = std::move(mesh);
    return {};
}

}  // namespace

NavBakeResult bakeNavMesh(const NavGeometry& geometry, const NavBakeSettings& s) {
    NavBakeResult result;
    if (std::string e = checkSettings(s); !e.empty()) {
        result.error = "bad bake settings: " + e;
        return result;
    }
    if (std::string e = checkGeometry(geometry); !e.empty()) {
        result.error = "bad geometry: " + e;
        return result;
    }
    result.triangles = static_cast<int>(geometry.indices.size() / 3);

    const rcConfig cfg = makeConfig(geometry, s);
    result.gridWidth = cfg.width;
    result.gridDepth = cfg.height;
    if (std::string e = checkGrid(cfg); !e.empty()) {
        result.error = e;
        return result;
    }

    BakeContext ctx;
    Heightfield solid(rcAllocHeightfield());
    if (result.error = rasterise(ctx, cfg, geometry, solid); !result.error.empty())
        return result;
    filterSpans(ctx, cfg, solid);
    CompactHeightfield chf(rcAllocCompactHeightfield());
    if (result.error = compactAndErode(ctx, cfg, solid, chf); !result.error.empty())
        return result;
    solid.reset();
    if (result.error = partition(ctx, cfg, s, chf); !result.error.empty())
        return result;
    ContourSet cset(rcAllocContourSet());
    PolyMesh pmesh(rcAllocPolyMesh());
    PolyMeshDetail dmesh(rcAllocPolyMeshDetail());
    if (result.error = buildPolygons(ctx, cfg, chf, cset, pmesh, dmesh); !result.error.empty())
        return result;
    NavMeshPtr mesh;
    if (result.error = packForDetour(s, cfg, pmesh, dmesh, mesh); !result.error.empty())
        return result;
    result.polygons = pmesh->npolys;
    result.mesh = std::move(mesh);
    return result;
}

}  // namespace wattle

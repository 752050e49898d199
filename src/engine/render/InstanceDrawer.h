#pragma once
// The instanced meshes every scene pass draws from: the primitive shapes (uploaded once), the
// authored models (uploaded the first time their data are drawn, dropped when unused for a
// while), and one shared buffer for the instances of a pass.
#include <GLES3/gl3.h>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/RenderStats.h"

namespace wattle {

class InstanceDrawer {
public:
    InstanceDrawer() = default;
    ~InstanceDrawer();
    InstanceDrawer(const InstanceDrawer&) = delete;
    InstanceDrawer& operator=(const InstanceDrawer&) = delete;

    void init();
    // Counts a new frame and drops the models no frame has drawn for a while.
    void beginFrame();

    // Uploads every batch's instances at once, then draws them one call a batch with the bound
    // program, or with the one `useMaterial` binds for each batch's material (a batch is left out
    // when it returns false). With `blendSeeThrough`, the see-through batches blend and leave the
    // depth alone.
    using UseMaterial = std::function<bool(MaterialKind)>;
    void drawBatches(const std::vector<DrawBatch>& list, const UseMaterial& useMaterial,
                     bool blendSeeThrough, RenderStats& stats);
    // Draws `mesh` once for each of `instances` (uploaded into the shared buffer first).
    void drawInstances(const GpuMesh& mesh, const DrawInstance* instances, std::size_t count,
                       RenderStats& stats);

private:
    void pointInstances(std::size_t offset) const;
    const GpuMesh& meshOf(const DrawBatch& b);

    std::vector<GpuMesh> shapes_;              // a primitive shape's detail levels in a row
    std::map<std::uint64_t, GpuMesh> models_;  // authored meshes by content key
    GLuint instanceBuffer_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace wattle

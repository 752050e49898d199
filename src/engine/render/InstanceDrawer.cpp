#include "engine/render/InstanceDrawer.h"

#include "engine/render/MeshModel.h"

namespace wattle {

InstanceDrawer::~InstanceDrawer() {
    for (GpuMesh& m : shapes_) release(m);
    for (auto& [k, g] : models_) release(g);
    if (instanceBuffer_)
        glDeleteBuffers(1, &instanceBuffer_);
}

void InstanceDrawer::init() {
    // The detail levels of a shape are pushed side by side, the order meshOf() indexes by: were
    // there 3 levels, shape 2 at detail 1 would sit at 7.
    for (std::size_t mesh = 0; mesh < primitives::names().size(); ++mesh)
        for (int level = 0; level < kDetailLevels; ++level)
            shapes_.push_back(upload(drawnPrimitive(static_cast<int>(mesh), level)));
    glGenBuffers(1, &instanceBuffer_);
}

void InstanceDrawer::beginFrame() {
    frame_ += 1;
    // About ten seconds at 60 frames a second.
    for (auto it = models_.begin(); it != models_.end();)
        if (frame_ - it->second.lastFrame > 600) {
            // A model last drawn in frame 100 survives frame 700 and goes in frame 701. Its GL
            // objects are released before the entry that holds their handles is erased.
            release(it->second);
            it = models_.erase(it);
        } else {
            ++it;
        }
}

// Points the instance attributes of the bound vertex array at `offset` bytes of the shared
// instance buffer.
void InstanceDrawer::pointInstances(std::size_t offset) const {
    // glVertexAttribPointer records the buffer bound at the time, so the shared one is bound
    // first. Each of the six attributes is four floats, 16 bytes: attribute 4 starts at offset +
    // 32.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (GLuint a = 0; a < 6; ++a)
        glVertexAttribPointer(2 + a, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                              reinterpret_cast<void*>(offset + a * 16));
}

const GpuMesh& InstanceDrawer::meshOf(const DrawBatch& b) {
    if (!b.source)
        return shapes_[static_cast<std::size_t>(b.mesh * kDetailLevels + b.detail)];
    // A new key gets an empty entry here. If the batch has no built data, the entry keeps an index
    // count of 0 and its draw asks for no indices.
    GpuMesh& g = models_[b.modelKey];
    if (!g.vao && b.built)
        g = upload(b.built->mesh, &b.built->colors);
    g.lastFrame = frame_;
    return g;
}

void InstanceDrawer::drawBatches(const std::vector<DrawBatch>& list, const UseMaterial& useMaterial,
                                 bool blendSeeThrough, RenderStats& stats) {
    if (list.empty())
        return;
    std::size_t total = 0;
    for (const DrawBatch& b : list) total += b.instances.size();
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total * sizeof(DrawInstance)), nullptr,
                 GL_STREAM_DRAW);
    std::size_t at = 0;
    for (const DrawBatch& b : list) {
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(at * sizeof(DrawInstance)),
                        static_cast<GLsizeiptr>(b.instances.size() * sizeof(DrawInstance)),
                        b.instances.data());
        at += b.instances.size();
    }
    at = 0;
    bool blending = false;
    bool bound = false, usable = true;
    MaterialKind material = MaterialKind::Plain;
    for (const DrawBatch& b : list) {
        if (useMaterial && (!bound || b.material != material)) {
            usable = useMaterial(b.material);
            material = b.material;
            bound = true;
        }
        if (!usable) {
            at += b.instances.size();
            continue;
        }
        if (blendSeeThrough && b.transparent != blending) {
            blending = b.transparent;
            if (blending) {
                glEnable(GL_BLEND);
                glDepthMask(GL_FALSE);
            } else {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            }
        }
        const GpuMesh& m = meshOf(b);
        glBindVertexArray(m.vao);
        pointInstances(at * sizeof(DrawInstance));
        auto n = static_cast<GLsizei>(b.instances.size());
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, n);
        stats.count(m.indexCount, n);
        at += b.instances.size();
    }
    if (blending) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    glBindVertexArray(0);
}

void InstanceDrawer::drawInstances(const GpuMesh& mesh, const DrawInstance* instances,
                                   std::size_t count, RenderStats& stats) {
    if (count == 0)
        return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(DrawInstance)), instances,
                 GL_STREAM_DRAW);
    glBindVertexArray(mesh.vao);
    pointInstances(0);
    auto n = static_cast<GLsizei>(count);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, n);
    stats.count(mesh.indexCount, n);
    glBindVertexArray(0);
}

}  // namespace wattle

#pragma once
// A mesh on the GPU in the renderer's vertex layout: position (attribute 0) and normal (1), an
// optional colour per vertex (8), and the per-instance attributes (2 to 7) left for a pass to point
// at its instances.
#include <GLES3/gl3.h>

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/mesh/Primitives.h"

namespace wattle {

constexpr GLuint kVertexColor = 8;  // attribute location; white where a mesh has no colours

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0, colors = 0;
    GLsizei indexCount = 0;
    std::uint64_t lastFrame = 0;  // authored models: the frame that last drew it
};

GpuMesh upload(const Mesh& m, const std::vector<Color>* colors = nullptr);
void release(GpuMesh& g);

}  // namespace wattle

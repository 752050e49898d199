/*
 * Copies a mesh into GL buffers under one vertex array, and deletes them again. GpuMesh has no
 * destructor, so whoever holds one must call release() while the GL context is current.
 */
#include "engine/render/GpuMesh.h"

namespace wattle {

GpuMesh upload(const Mesh& m, const std::vector<Color>* colors) {
    GpuMesh g;
    std::vector<float> data;
    // Position and normal are interleaved, six floats or 24 bytes a vertex, with the normal at
    // byte 12. The mesh must have a normal for each position.
    data.reserve(m.positions.size() * 6);
    for (std::size_t i = 0; i < m.positions.size(); ++i)
        data.insert(data.end(), {m.positions[i].x, m.positions[i].y, m.positions[i].z,
                                 m.normals[i].x, m.normals[i].y, m.normals[i].z});
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
    glGenBuffers(1, &g.ibo);
    // The element buffer binding is part of the vertex array's state, so it has to be made while
    // the array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(m.indices.size() * sizeof(std::uint32_t)),
                 m.indices.data(), GL_STATIC_DRAW);
    g.indexCount = static_cast<GLsizei>(m.indices.size());
    if (colors) {
        glGenBuffers(1, &g.colors);
        glBindBuffer(GL_ARRAY_BUFFER, g.colors);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(colors->size() * sizeof(Color)),
                     colors->data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(kVertexColor);
        glVertexAttribPointer(kVertexColor, 4, GL_FLOAT, GL_FALSE, sizeof(Color), nullptr);
    }
    // These advance once per instance. They are enabled without a buffer of their own, so their
    // pointers must be set before the mesh is drawn.
    for (GLuint a = 2; a <= 7; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return g;
}

void release(GpuMesh& g) {
    if (g.vao)
        glDeleteVertexArrays(1, &g.vao);
    if (g.vbo)
        glDeleteBuffers(1, &g.vbo);
    if (g.ibo)
        glDeleteBuffers(1, &g.ibo);
    if (g.colors)
        glDeleteBuffers(1, &g.colors);
    // Clearing the handles makes a second release do nothing.
    g = {};
}

}  // namespace wattle

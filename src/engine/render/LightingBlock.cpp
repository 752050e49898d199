/*
 * Keeps two copies of the lighting values in one uniform buffer and chooses between them by
 * binding a range. init() must come before upload(), because it makes the buffer and fixes the
 * spacing that upload() and bind() share.
 */
#include "engine/render/LightingBlock.h"

#include <cstring>
#include <vector>

namespace wattle {

namespace {
constexpr GLuint kBinding = 0;
}

void setVec(float (&to)[3], Vec3 v) {
    to[0] = v.x, to[1] = v.y, to[2] = v.z;
}
void setVec(float (&to)[3], Color c) {
    to[0] = c.r, to[1] = c.g, to[2] = c.b;
}

LightingBlock::~LightingBlock() {
    if (buffer_)
        glDeleteBuffers(1, &buffer_);
}

void LightingBlock::init() {
    glGenBuffers(1, &buffer_);
    GLint align = 0;
    glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &align);
    GLsizeiptr size = sizeof(LightingValues);
    // Rounds the size up to a multiple of the alignment: 288 bytes become 512 when it is 256, and
    // stay 288 when it is 32.
    if (align > 0)
        stride_ = (size + align - 1) / align * align;
}

void LightingBlock::attach(GLuint program) const {
    GLuint index = glGetUniformBlockIndex(program, "Lighting");
    if (index != GL_INVALID_INDEX)
        glUniformBlockBinding(program, index, kBinding);
}

void LightingBlock::upload(const LightingValues& world, const LightingValues& viewModel) {
    std::vector<unsigned char> bytes(static_cast<std::size_t>(stride_ * 2));
    std::memcpy(bytes.data(), &world, sizeof world);
    std::memcpy(bytes.data() + stride_, &viewModel, sizeof viewModel);
    glBindBuffer(GL_UNIFORM_BUFFER, buffer_);
    glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(bytes.size()), bytes.data(),
                 GL_STREAM_DRAW);
    bind(Slot::World);
}

void LightingBlock::bind(Slot slot) const {
    // GL rejects a range whose offset is not a multiple of the alignment, so the second copy
    // starts at stride_ and not simply at the struct's size.
    glBindBufferRange(GL_UNIFORM_BUFFER, kBinding, buffer_, slot == Slot::World ? 0 : stride_,
                      sizeof(LightingValues));
}

}  // namespace wattle

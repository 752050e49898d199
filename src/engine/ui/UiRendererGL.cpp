#include "engine/ui/UiRendererGL.h"

#include <GLES3/gl3.h>

#include <cstddef>

#include "engine/ui/Fonts.h"
#include "engine/ui/UiBatches.h"
#include "engine/ui/UiShaders.h"

namespace wattle {

// Textures are created only while drawing, which needs vao_, so a zero vao_ means there is nothing
// here to delete.
UiRendererGL::~UiRendererGL() {
    if (!vao_)
        return;
    for (auto& [id, tex] : textures_) glDeleteTextures(1, &tex);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

Result<> UiRendererGL::init() {
    using namespace uishaders;
    const std::array<std::pair<const char*, const char*>, 5> sources{{
        {kFlatVertex, kFlatFragment},
        {kShapeVertex, kRoundedFragment},
        {kShapeVertex, kRingFragment},
        {kTextVertex, kTextFragment},
        {kFlatVertex, kSolidFragment},
    }};
    for (std::size_t i = 0; i < sources.size(); ++i) {
        GlProgram& p = programs_[i];
        if (Result<> built = p.build(sources[i].first, sources[i].second); !built)
            return fail("interface " + built.error());
        if (GLint tex = p.at("uTex"); tex >= 0) {
            p.use();
            glUniform1i(tex, 0);
        }
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    auto attrib = [](GLuint index, int n, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, n, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<const void*>(offset));
    };
    attrib(0, 2, offsetof(UiVertex, x));
    attrib(1, 2, offsetof(UiVertex, lx));
    attrib(2, 2, offsetof(UiVertex, w));
    attrib(3, 4, offsetof(UiVertex, r));
    attrib(4, 4, offsetof(UiVertex, or_));
    attrib(5, 4, offsetof(UiVertex, p0));
    attrib(6, 2, offsetof(UiVertex, u));
    glBindVertexArray(0);
    glUseProgram(0);
    return {};
}

unsigned UiRendererGL::atlasTexture(unsigned atlasId, int w, int h, const unsigned char* alpha) {
    // Pixels are uploaded once per id, so an atlas whose contents change needs a new id to show
    // them.
    auto found = textures_.find(atlasId);
    if (found != textures_.end())
        return found->second;
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // Rows are tightly packed single bytes; with the default alignment of 4, a 510-wide row would
    // be read as 512 and the glyphs would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, alpha);
    // The default minifying filter expects mipmaps, and without them the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    textures_[atlasId] = tex;
    return tex;
}

void UiRendererGL::draw(const DrawList& list, Fonts& fonts, int width, int height) {
    draw(buildUiBatches(list, fonts), width, height);
}

void UiRendererGL::draw(const std::vector<UiBatch>& batches, int width, int height) {
    // Reset before the early return, so an empty frame reports no draw calls.
    drawCalls_ = 0;
    if (!vao_ || batches.empty())
        return;
    std::size_t total = 0;
    for (const UiBatch& b : batches) total += b.vertices.size();

    glViewport(0, 0, width, height);
    // Order alone decides what is on top. Depth testing and culling stay off afterwards, so a
    // later pass that needs them must enable them.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5 = 1,
    // where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Fresh storage each frame lets the driver avoid waiting for draws still reading the old
    // contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total * sizeof(UiVertex)), nullptr,
                 GL_STREAM_DRAW);
    std::size_t at = 0;
    for (const UiBatch& b : batches) {
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(at * sizeof(UiVertex)),
                        static_cast<GLsizeiptr>(b.vertices.size() * sizeof(UiVertex)),
                        b.vertices.data());
        at += b.vertices.size();
    }
    glActiveTexture(GL_TEXTURE0);
    int current = -1;
    // Counts vertices again in upload order: batches of 6 and 12 start at 0 and 6.
    at = 0;
    for (const UiBatch& b : batches) {
        auto which = static_cast<int>(b.program);
        GlProgram& p = programs_[static_cast<std::size_t>(which)];
        if (which != current) {
            p.use();
            // Uniforms belong to a program, so the screen size is sent at each switch, after
            // use().
            p.set("uScreen", static_cast<float>(width), static_cast<float>(height));
            current = which;
        }
        if (b.atlas)
            glBindTexture(GL_TEXTURE_2D, atlasTexture(b.atlas->id, b.atlas->width, b.atlas->height,
                                                      b.atlas->alpha.data()));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(at), static_cast<GLsizei>(b.vertices.size()));
        ++drawCalls_;
        at += b.vertices.size();
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace wattle

#include "engine/ui/UiRendererGL.h"

#include <GLES3/gl3.h>

#include <cstddef>

#include "engine/ui/Fonts.h"

namespace wattle {

namespace {

const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aSize;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aOutline;
layout(location = 5) in vec4 aParams;
layout(location = 6) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vLocal; out vec2 vSize; out vec4 vColor; out vec4 vOutline; out vec4 vParams; out vec2 vUv;
void main() {
    vLocal = aLocal; vSize = aSize; vColor = aColor; vOutline = aOutline; vParams = aParams; vUv = aUv;
    vec2 ndc = vec2(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0);
    gl_Position = vec4(ndc, 0.0, 1.0);
}
)";

// kind 0: rounded rectangle with an optional outline; 1: text; 2: ring filled clockwise.
const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 vLocal; in vec2 vSize; in vec4 vColor; in vec4 vOutline; in vec4 vParams; in vec2 vUv;
uniform sampler2D uTex;
out vec4 fragColor;
float roundBox(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
    float kind = vParams.z;
    if (kind > 0.5 && kind < 1.5) {
        float cover = texture(uTex, vUv).r;
        fragColor = vec4(vColor.rgb, vColor.a * cover);
        return;
    }
    vec2 halfSize = vSize * 0.5;
    vec2 p = vLocal - halfSize;
    if (kind > 1.5) {
        float outer = min(halfSize.x, halfSize.y);
        float inner = outer - vParams.w;
        float d = length(p);
        float band = clamp(outer - d + 0.5, 0.0, 1.0) * clamp(d - inner + 0.5, 0.0, 1.0);
        float turn = atan(p.x, -p.y) / 6.2831853;
        if (turn < 0.0) turn += 1.0;
        float filled = turn <= vParams.y ? 1.0 : 0.2;
        fragColor = vec4(vColor.rgb, vColor.a * band * filled);
        return;
    }
    float radius = min(vParams.x, min(halfSize.x, halfSize.y));
    float d = roundBox(p, halfSize, radius);
    float inside = clamp(0.5 - d, 0.0, 1.0);
    vec4 c = vColor;
    if (vParams.y > 0.0) {
        float edge = clamp(d + vParams.y + 0.5, 0.0, 1.0);
        c = mix(vColor, vOutline, edge);
    }
    fragColor = vec4(c.rgb, c.a * inside);
}
)";

unsigned compile(GLenum type, const char* src, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("interface shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

UiRendererGL::~UiRendererGL() {
    if (!program_)
        return;
    for (auto& [id, tex] : textures_) glDeleteTextures(1, &tex);
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
}

bool UiRendererGL::init(std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertex, error);
    if (!vs)
        return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        error = std::string("interface shader: ") + log;
        glDeleteProgram(program_);
        program_ = 0;
        return false;
    }
    screenLoc_ = glGetUniformLocation(program_, "uScreen");
    texLoc_ = glGetUniformLocation(program_, "uTex");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    auto attrib = [](GLuint index, int n, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, n, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offset));
    };
    attrib(0, 2, offsetof(Vertex, x));
    attrib(1, 2, offsetof(Vertex, lx));
    attrib(2, 2, offsetof(Vertex, w));
    attrib(3, 4, offsetof(Vertex, r));
    attrib(4, 4, offsetof(Vertex, or_));
    attrib(5, 4, offsetof(Vertex, radius));
    attrib(6, 2, offsetof(Vertex, u));
    glBindVertexArray(0);
    unsigned char one = 255;
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &one);
    return true;
}

unsigned UiRendererGL::atlasTexture(unsigned atlasId, int w, int h, const unsigned char* alpha) {
    auto found = textures_.find(atlasId);
    if (found != textures_.end())
        return found->second;
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, alpha);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    textures_[atlasId] = tex;
    return tex;
}

void UiRendererGL::quad(const DrawCommand& c, float kind) {
    const ScreenRect& r = c.rect;
    float param = kind > 1.5f ? c.fraction : 0;
    float second = kind > 1.5f ? c.fraction : c.outline;
    float third = kind > 1.5f ? c.thickness : param;
    Vertex base{0,
                0,
                0,
                0,
                r.w,
                r.h,
                c.color.r,
                c.color.g,
                c.color.b,
                c.color.a,
                c.outlineColor.r,
                c.outlineColor.g,
                c.outlineColor.b,
                c.outlineColor.a,
                c.radius,
                second,
                kind,
                third,
                0,
                0};
    auto corner = [&](float fx, float fy) {
        Vertex v = base;
        v.x = r.x + fx * r.w;
        v.y = r.y + fy * r.h;
        v.lx = fx * r.w;
        v.ly = fy * r.h;
        vertices_.push_back(v);
    };
    corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 0), corner(1, 1), corner(0, 1);
}

void UiRendererGL::text(const DrawCommand& c) {
    Fonts& fonts = Fonts::instance();
    const FontAtlas* atlas = fonts.atlas(c.pixelSize, c.bold);
    if (!atlas)
        return;
    unsigned tex = atlasTexture(atlas->id, atlas->width, atlas->height, atlas->alpha.data());
    // Baseline so the line's ascent and descent sit centred in the rectangle.
    float baseline = c.rect.cy() + (atlas->ascent + atlas->descent) / 2;
    float slant = c.italic ? c.pixelSize * 0.2f : 0;
    auto glyphs = [&](float ox, float oy, Color col) {
        fonts.layout(c.text, c.pixelSize, c.bold, c.rect.x + ox, baseline + oy,
                     [&](const GlyphQuad& q) {
                         auto v = [&](float x, float y, float u, float t, float lean) {
                             Vertex e{};
                             e.x = x + lean;
                             e.y = y;
                             e.r = col.r, e.g = col.g, e.b = col.b, e.a = col.a;
                             e.kind = 1;
                             e.u = u, e.v = t;
                             vertices_.push_back(e);
                         };
                         v(q.x0, q.y0, q.s0, q.t0, slant), v(q.x1, q.y0, q.s1, q.t0, slant);
                         v(q.x1, q.y1, q.s1, q.t1, 0), v(q.x0, q.y0, q.s0, q.t0, slant);
                         v(q.x1, q.y1, q.s1, q.t1, 0), v(q.x0, q.y1, q.s0, q.t1, 0);
                     });
    };
    flush(white_);
    if (c.outline > 0 && c.outlineColor.a > 0) {
        float o = c.outline;
        glyphs(-o, 0, c.outlineColor), glyphs(o, 0, c.outlineColor);
        glyphs(0, -o, c.outlineColor), glyphs(0, o, c.outlineColor);
    }
    glyphs(0, 0, c.color);
    flush(tex);
}

void UiRendererGL::flush(unsigned texture) {
    if (vertices_.empty())
        return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    ++drawCalls_;
    vertices_.clear();
}

void UiRendererGL::draw(const DrawList& list, int width, int height) {
    drawCalls_ = 0;
    if (!program_ || list.empty())
        return;
    width_ = width;
    height_ = height;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(screenLoc_, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(texLoc_, 0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    for (const DrawCommand& c : list) {
        switch (c.kind) {
            case DrawCommand::Kind::Rect:
                quad(c, 0);
                break;
            case DrawCommand::Kind::Ring:
                quad(c, 2);
                break;
            case DrawCommand::Kind::Text:
                text(c);
                break;
        }
    }
    flush(white_);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace wattle

/*
 * Builds a GLSL program from two sources and remembers where its uniforms are. build() compiles
 * each stage, links them, and stores the id only once the link has succeeded. at() looks locations
 * up in that program on demand, so it has to come after a successful build.
 */
#include "engine/render/GlProgram.h"

#include "engine/render/Shaders.h"

namespace wattle {

namespace {

GLuint compile(GLenum kind, const char* source, const std::string& defines, std::string& error) {
    GLuint s = glCreateShader(kind);
    std::string text = shaders::spliceShared(source);
    // GLSL wants the version line before anything else, so the defines go after the first newline.
    // With no newline, npos + 1 wraps to 0 and they go at the very front.
    if (!defines.empty())
        text.insert(text.find('\n') + 1, defines);
    const char* whole = text.c_str();
    glShaderSource(s, 1, &whole, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_)
        glDeleteProgram(id_);
}

bool GlProgram::build(const char* vertex, const char* fragment, std::string& error,
                      const std::string& defines) {
    GLuint v = compile(GL_VERTEX_SHADER, vertex, defines, error);
    if (!v)
        return false;
    GLuint f = compile(GL_FRAGMENT_SHADER, fragment, defines, error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Attached shaders are only flagged for deletion here and go when the program does, so neither
    // outcome of the link needs more shader cleanup.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shader program does not link: ") + log;
        glDeleteProgram(p);
        return false;
    }
    id_ = p;
    return true;
}

GLint GlProgram::at(const char* name) {
    auto found = locations_.find(name);
    if (found != locations_.end())
        return found->second;
    // A missing uniform's -1 is cached too, and GL ignores glUniform calls at -1, so setting it
    // does nothing.
    GLint loc = glGetUniformLocation(id_, name);
    locations_.emplace(name, loc);
    return loc;
}

}  // namespace wattle

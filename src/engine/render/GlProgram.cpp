#include "engine/render/GlProgram.h"

#include "engine/render/ProgramCache.h"
#include "engine/render/Shaders.h"

namespace wattle {

namespace {

std::string stageText(const char* source, const std::string& defines) {
    std::string text = shaders::spliceShared(source);
    if (!defines.empty())
        text.insert(text.find('\n') + 1, defines);
    return text;
}

GLuint compile(GLenum kind, const std::string& text, std::string& error) {
    GLuint s = glCreateShader(kind);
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
    std::string vertexText = stageText(vertex, defines);
    std::string fragmentText = stageText(fragment, defines);
    ProgramCache& cache = ProgramCache::current();
    std::uint64_t key = cache.on() ? programKey(vertexText, fragmentText) : 0;
    if (cache.on()) {
        if (GLuint kept = cache.load(key)) {
            id_ = kept;
            return true;
        }
    }
    GLuint v = compile(GL_VERTEX_SHADER, vertexText, error);
    if (!v)
        return false;
    GLuint f = compile(GL_FRAGMENT_SHADER, fragmentText, error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    GLuint p = glCreateProgram();
    cache.prepare(p);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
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
    cache.keep(key, p);
    id_ = p;
    return true;
}

GLint GlProgram::at(const char* name) {
    auto found = locations_.find(name);
    if (found != locations_.end())
        return found->second;
    GLint loc = glGetUniformLocation(id_, name);
    locations_.emplace(name, loc);
    return loc;
}

}  // namespace wattle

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

Result<GLuint> compile(GLenum kind, const std::string& text) {
    GLuint s = glCreateShader(kind);
    const char* whole = text.c_str();
    glShaderSource(s, 1, &whole, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        return fail(std::string("shader does not compile: ") + log);
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_)
        glDeleteProgram(id_);
}

Result<> GlProgram::build(const char* vertex, const char* fragment, const std::string& defines) {
    std::string vertexText = stageText(vertex, defines);
    std::string fragmentText = stageText(fragment, defines);
    ProgramCache& cache = ProgramCache::current();
    std::uint64_t key = cache.on() ? programKey(vertexText, fragmentText) : 0;
    if (cache.on()) {
        if (GLuint kept = cache.load(key)) {
            id_ = kept;
            return {};
        }
    }
    Result<GLuint> vs = compile(GL_VERTEX_SHADER, vertexText);
    if (!vs)
        return fail(vs.error());
    Result<GLuint> fs = compile(GL_FRAGMENT_SHADER, fragmentText);
    if (!fs) {
        glDeleteShader(*vs);
        return fail(fs.error());
    }
    GLuint v = *vs, f = *fs;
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
        glDeleteProgram(p);
        return fail(std::string("shader program does not link: ") + log);
    }
    cache.keep(key, p);
    id_ = p;
    return {};
}

GlProgram* LazyProgram::get() {
    if (!tried_) {
        tried_ = true;
        built_ = static_cast<bool>(program_.build(vertex_, fragment_, defines_));
        if (built_ && onBuilt_)
            onBuilt_(program_);
    }
    return built_ ? &program_ : nullptr;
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

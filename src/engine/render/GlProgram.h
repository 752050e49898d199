#pragma once
// A linked GLSL program with its uniform locations looked up once, and the small setters the
// passes use. Sources go through shaders::spliceShared first.
#include <GLES3/gl3.h>

#include <functional>
#include <string>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/core/Result.h"

namespace wattle {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Fails with the driver's reason when either stage does not compile or they do not link.
    // `defines` (lines such as "#define X") go right after each stage's version line.
    Result<> build(const char* vertex, const char* fragment, const std::string& defines = {});
    GLuint id() const { return id_; }
    void use() const { glUseProgram(id_); }

    GLint at(const char* name);  // -1 when the program has no such uniform
    void set(const char* name, int v) { glUniform1i(at(name), v); }
    void set(const char* name, float v) { glUniform1f(at(name), v); }
    void set(const char* name, float x, float y) { glUniform2f(at(name), x, y); }
    void set(const char* name, Vec3 v) { glUniform3f(at(name), v.x, v.y, v.z); }
    void set(const char* name, Color c) { glUniform3f(at(name), c.r, c.g, c.b); }
    void set(const char* name, const Mat4& m) {
        glUniformMatrix4fv(at(name), 1, GL_FALSE, m.m.data());
    }

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

// A program built the first time it is asked for, so one a frame seldom needs costs neither
// start-up time nor the driver's memory until then. `onBuilt` sets it up once (a uniform block,
// a sampler's unit).
class LazyProgram {
public:
    LazyProgram(const char* vertex, const char* fragment, std::string defines = {},
                std::function<void(GlProgram&)> onBuilt = {})
        : vertex_(vertex),
          fragment_(fragment),
          defines_(std::move(defines)),
          onBuilt_(std::move(onBuilt)) {}
    // Null when it cannot be built (tried once).
    GlProgram* get();

private:
    const char* vertex_;
    const char* fragment_;
    std::string defines_;
    std::function<void(GlProgram&)> onBuilt_;
    GlProgram program_;
    bool tried_ = false, built_ = false;
};

}  // namespace wattle

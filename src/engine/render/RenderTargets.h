#pragma once
// The framebuffers a frame draws into besides the window: the 3D picture at its render scale
// (multisampled, with a resolve buffer, when anti-aliasing is on) and the sun's shadow map.
#include <GLES3/gl3.h>

#include <cstdint>

namespace wattle {

class SceneTarget {
public:
    SceneTarget() = default;
    ~SceneTarget() { drop(); }
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // Remade only when the size or the samples (clamped to `maxSamples`) change. Always a
    // framebuffer of its own: the window has no depth buffer.
    void ensure(int w, int h, int samples, int maxSamples);
    // Resolves a multisampled picture: straight into the window's framebuffer of w x h pixels
    // when the sizes match and the driver allows it (true: nothing is left to draw), else into
    // the picture's texture.
    bool resolve(int w, int h);
    // The picture as a texture, for the pass that draws it onto the window.
    GLuint texture() const { return samples_ > 0 ? resolveColor_ : color_; }
    int width() const { return width_; }
    int height() const { return height_; }

    GLuint fbo() const { return fbo_; }
    int samples() const { return samples_; }

private:
    void drop();
    bool resolveDirect_ = true;    // a resolve into the window works (cleared on its first error)
    bool resolveChecked_ = false;  // the window's format asked once
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;    // colour: a texture, or multisampled storage
    GLuint resolveFbo_ = 0, resolveColor_ = 0;  // resolveColor_: a texture
    int width_ = 0, height_ = 0, samples_ = -1;
};

class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap() { drop(); }
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // `size` texels a side (0: none); filtered comparisons when `soft`.
    void ensure(int size, bool soft);
    int size() const { return size_; }
    GLuint fbo() const { return fbo_; }
    GLuint texture() const { return texture_; }
    // Which drawing of the casters the map holds (0: none since it was made).
    std::uint64_t holds() const { return holds_; }
    void setHolds(std::uint64_t drawing) { holds_ = drawing; }

private:
    void drop();
    GLuint fbo_ = 0, texture_ = 0;
    int size_ = 0;
    std::uint64_t holds_ = 0;
};

}  // namespace wattle

#include "engine/render/RenderTargets.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace wattle {

namespace {

// A colour texture the upscale samples: filtered, clamped, no mipmaps.
GLuint colorTexture(int w, int h) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // This storage cannot change size afterwards, so a new size needs a new texture.
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, w, h);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return tex;
}

// Whether a multisampled RGBA8 picture resolves straight into the window: only into a
// single-sampled window of the same format (a browser's canvas without alpha is RGB8, and
// trying logs a warning there). Asked of the driver, never found by a failing blit.
bool windowTakesResolve() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint red = 0, alpha = 0, samples = -1;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK,
                                          GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, &red);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK,
                                          GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
    glGetIntegerv(GL_SAMPLES, &samples);
    bool known = glGetError() == GL_NO_ERROR;
    return known && red == 8 && alpha == 8 && samples == 0;
}

}  // namespace

void SceneTarget::drop() {
    GLuint fbos[] = {fbo_, resolveFbo_};
    glDeleteFramebuffers(2, fbos);
    // color_ names a renderbuffer when multisampled and a texture otherwise, so samples_ must
    // still describe the old objects here. GL ignores names that are 0.
    if (samples_ > 0) {
        glDeleteRenderbuffers(1, &color_);
        glDeleteTextures(1, &resolveColor_);
    } else {
        glDeleteTextures(1, &color_);
    }
    glDeleteRenderbuffers(1, &depth_);
    fbo_ = color_ = depth_ = resolveFbo_ = resolveColor_ = 0;
    width_ = height_ = 0;
    // ensure() clamps its request to 0 or more, so -1 matches none.
    samples_ = -1;
}

void SceneTarget::ensure(int w, int h, int samples, int maxSamples) {
    samples = std::max(0, std::min(samples, maxSamples));
    if (fbo_ && width_ == w && height_ == h && samples_ == samples)
        return;
    drop();
    width_ = w;
    height_ = h;
    samples_ = samples;
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    if (samples > 0) {
        glGenRenderbuffers(1, &color_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    } else {
        color_ = colorTexture(w, h);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    }
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (samples > 0) {
        if (!resolveChecked_) {
            resolveChecked_ = true;
            resolveDirect_ = windowTakesResolve();
            glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        }
        // A multisampled picture is resolved at its own size before it is scaled.
        glGenFramebuffers(1, &resolveFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        resolveColor_ = colorTexture(w, h);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveColor_,
                               0);
    }
}

// True when the picture is already in the window; false when it is still to be drawn there from a
// texture: color_ without samples, resolveColor_ with them.
bool SceneTarget::resolve(int w, int h) {
    if (samples_ <= 0)
        return false;
    // GLES 3 cannot scale in a multisample blit, so a picture at 80 % (1536 by 864 for a 1920 by
    // 1080 window) takes the copy below.
    if (resolveDirect_ && width_ == w && height_ == h) {
        // Clears an earlier error, so the check below sees the blit's own.
        glGetError();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        if (glGetError() == GL_NO_ERROR)
            return true;
        // Remembered, so the failing blit and its log line are not repeated every frame.
        resolveDirect_ = false;
        Log::line(
            "Anti-aliasing: the window's format differs from the picture's; resolving "
            "through a copy");
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    return false;
}

void ShadowMap::drop() {
    if (fbo_)
        glDeleteFramebuffers(1, &fbo_);
    if (texture_)
        glDeleteTextures(1, &texture_);
    fbo_ = texture_ = 0;
    size_ = 0;
    // The drawing went with the texture, so there is none left to reuse.
    holds_ = 0;
}

void ShadowMap::ensure(int size, bool soft) {
    if (size != size_) {
        drop();
        if (size <= 0)
            return;
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        // 16 bits over the sun's 300 units of depth are steps of 5 mm, well under the bias; half
        // the memory of 24.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_SHORT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        size_ = size;
    }
    if (!texture_)
        return;  // no shadows at this level: nothing to set up
    glBindTexture(GL_TEXTURE_2D, texture_);
    GLint filter = soft ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

}  // namespace wattle

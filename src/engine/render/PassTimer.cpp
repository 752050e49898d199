/*
 * Measures the GPU time of named passes with a ring of timer queries. After start(), a frame calls
 * beginFrame() once, then begin() and end() round each pass; results() gives the means so far.
 * names_ doubles as the running flag: while it is empty, beginFrame(), begin() and end() do
 * nothing.
 */
#include "engine/render/PassTimer.h"

#include <cstring>

namespace wattle {

namespace {
// From EXT_disjoint_timer_query; core GLES 3 query calls take them once the extension is there.
constexpr GLenum kTimeElapsed = 0x88BF;
constexpr GLenum kGpuDisjoint = 0x8FBB;
}  // namespace

PassTimer::~PassTimer() {
    if (!queries_.empty())
        glDeleteQueries(static_cast<GLsizei>(queries_.size()), queries_.data());
}

bool PassTimer::supported() {
    GLint n = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &n);
    for (GLint i = 0; i < n; ++i) {
        const char* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, i));
        if (e && std::strcmp(e, "GL_EXT_disjoint_timer_query") == 0)
            return true;
    }
    return false;
}

bool PassTimer::start(const std::vector<std::string>& passNames) {
    // Already running gives true and keeps the queries; no support gives false with names_ still
    // empty.
    if (running() || !supported())
        return running();
    names_ = passNames;
    // One row a slot: 3 passes make 12 queries, and pass 1 of slot 2 is query 7.
    queries_.resize(kDepth * names_.size());
    glGenQueries(static_cast<GLsizei>(queries_.size()), queries_.data());
    issued_.assign(queries_.size(), false);
    totalNs_.assign(names_.size(), 0);
    frames_.assign(names_.size(), 0);
    glGetError();  // a stale disjoint flag: read and drop it
    GLint disjoint = 0;
    glGetIntegerv(kGpuDisjoint, &disjoint);
    return true;
}

void PassTimer::collect(std::size_t slot) {
    std::size_t n = names_.size();
    for (std::size_t p = 0; p < n; ++p) {
        std::size_t i = slot * n + p;
        if (!issued_[i])
            continue;
        GLuint ready = 0;
        glGetQueryObjectuiv(queries_[i], GL_QUERY_RESULT_AVAILABLE, &ready);
        // Asking for the result before it is available would block until the GPU gets there.
        if (!ready)
            continue;
        GLuint ns = 0;
        glGetQueryObjectuiv(queries_[i], GL_QUERY_RESULT, &ns);
        // Cleared so that a later collect() does not add the same result twice.
        issued_[i] = false;
        totalNs_[p] += ns;
        frames_[p] += 1;
    }
}

void PassTimer::beginFrame() {
    if (!running())
        return;
    GLint disjoint = 0;
    glGetIntegerv(kGpuDisjoint, &disjoint);
    frame_ += 1;
    slot_ = frame_ % kDepth;
    std::size_t n = names_.size();
    if (disjoint) {
        // Every result in flight may be wrong.
        std::fill(issued_.begin(), issued_.end(), false);
        return;
    }
    for (std::size_t s = 0; s < kDepth; ++s) collect(s);
    // A slot whose results never came in is reused all the same.
    for (std::size_t p = 0; p < n; ++p) issued_[slot_ * n + p] = false;
}

void PassTimer::begin(std::size_t pass) {
    if (!running())
        return;
    // Only one elapsed-time query can be active, so passes must not nest; `pass` must be below the
    // number of names given to start().
    std::size_t i = slot_ * names_.size() + pass;
    glBeginQuery(kTimeElapsed, queries_[i]);
    issued_[i] = true;
}

void PassTimer::end() {
    if (running())
        glEndQuery(kTimeElapsed);
}

// 6,000,000 ns over 3 frames is a mean of 2 ms; a pass with no result yet reads 0.
std::vector<PassTime> PassTimer::results() const {
    std::vector<PassTime> out;
    for (std::size_t p = 0; p < names_.size(); ++p)
        out.push_back(
            {names_[p], frames_[p] > 0 ? totalNs_[p] / frames_[p] / 1e6 : 0.0, frames_[p]});
    return out;
}

}  // namespace wattle

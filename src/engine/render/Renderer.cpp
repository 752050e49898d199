#include "engine/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/render/EffectsPass.h"
#include "engine/render/FrameSetup.h"
#include "engine/render/InterfacePass.h"
#include "engine/render/ScenePasses.h"
#include "engine/render/SkyPass.h"
#include "engine/render/TerrainPass.h"

namespace wattle {

Renderer::Renderer()
    : ctx_(std::make_unique<RenderContext>()),
      fallback_(std::make_unique<Environment>()),
      models_(std::make_unique<ModelMeshes>()),
      shadows_(std::make_unique<ShadowDrawings>()),
      frame_(std::make_unique<FrameView>()) {}

// Needs the GL context still current: SkyPass, for one, deletes its vertex array here.
Renderer::~Renderer() {
    // The passes' GL objects go before the shared ones.
    passes_.clear();
}

const RenderStats& Renderer::lastFrame() const {
    return ctx_->stats;
}

Result<> Renderer::init() {
    RenderContext& ctx = *ctx_;
    ctx.lighting.init();
    ctx.instances.init();
    passes_.push_back(std::make_unique<ShadowPass>());
    passes_.push_back(std::make_unique<OpaquePass>());
    passes_.push_back(std::make_unique<TerrainPass>());
    passes_.push_back(std::make_unique<SkyPass>());
    passes_.push_back(std::make_unique<SeeThroughPass>());
    passes_.push_back(std::make_unique<EffectsPass>());
    passes_.push_back(std::make_unique<ViewModelPass>());
    passes_.push_back(std::make_unique<PresentPass>());
    passes_.push_back(std::make_unique<InterfacePass>());
    skipped_.assign(passes_.size(), false);
    // The interface alone now: the first frame shown (the splash) draws no world.
    if (Result<> ready = passes_.back()->init(ctx); !ready)
        return ready;
    glVertexAttrib4f(kVertexColor, 1, 1, 1, 1);
    glGetIntegerv(GL_MAX_SAMPLES, &ctx.maxSamples);
    if (glGetError() != GL_NO_ERROR)
        return fail("the renderer's buffers could not be made");
    return {};
}

bool Renderer::initWorldPasses() {
    if (worldTried_)
        return worldReady_;
    worldTried_ = true;
    for (std::size_t i = 0; i + 1 < passes_.size(); ++i)
        if (Result<> ready = passes_[i]->init(*ctx_); !ready) {
            Log::warning("the renderer cannot draw the world: " + ready.error());
            return false;
        }
    worldReady_ = true;
    return true;
}

void Renderer::render(World& world, int width, int height) {
    prepare(world, width, height, *frame_);
    submit(*frame_);
}

void Renderer::setAdaptiveScale(bool on) {
    adaptive_ = on;
    governor_.reset();
    lastPrepared_ = {};
}

void Renderer::prepare(World& world, int width, int height, FrameView& frame) {
    auto now = std::chrono::steady_clock::now();
    if (adaptive_) {
        float before = governor_.factor();
        if (lastPrepared_ != std::chrono::steady_clock::time_point{})
            governor_.frame(std::chrono::duration<float>(now - lastPrepared_).count());
        lastPrepared_ = now;
        if (governor_.factor() != before) {
            char line[96];
            std::snprintf(line, sizeof line,
                          "Renderer: the 3D picture at %.0f %% of the level's size (%s)",
                          governor_.factor() * 100,
                          governor_.factor() < before ? "frames came late" : "frames in time");
            Log::line(line);
        }
    }
    prepareFrame(world, frame, *fallback_, ownerTag_, width, height, governor_.factor());
    planShadows(*shadows_, frame, now);
    // Without a camera only the interface, over the sky's colour.
    for (std::size_t i = frame.hasCamera ? 0 : passes_.size() - 1; i < passes_.size(); ++i)
        if (!skipped_[i])
            passes_[i]->prepare(world, frame);
    for (auto* list : {&frame.shadowClosed, &frame.shadowTwoSided, &frame.opaque, &frame.seeThrough,
                       &frame.inHand})
        models_->attach(*list);
    models_->endFrame();
}

void Renderer::submit(FrameView& frame) {
    RenderContext& ctx = *ctx_;
    ctx.stats = {};
    ctx.instances.beginFrame();
    timer_.beginFrame();
    bool world = frame.hasCamera && initWorldPasses();
    beginFrameGl(ctx, frame);
    for (std::size_t i = world ? 0 : passes_.size() - 1; i < passes_.size(); ++i) {
        if (skipped_[i])
            continue;
        timer_.begin(i);
        passes_[i]->draw(ctx, frame);
        timer_.end();
    }
}

bool Renderer::startPassTiming() {
    return timer_.start(passNames());
}

std::vector<std::string> Renderer::passNames() const {
    std::vector<std::string> names;
    for (const auto& p : passes_) names.emplace_back(p->name());
    return names;
}

// Each call replaces the whole choice: an empty list brings every pass back, and unknown names do
// nothing.
void Renderer::skipPasses(const std::vector<std::string>& names) {
    for (std::size_t i = 0; i < passes_.size(); ++i)
        skipped_[i] = std::find(names.begin(), names.end(), passes_[i]->name()) != names.end();
}

}  // namespace wattle

#include "engine/render/GraphicsQuality.h"

#include <memory>

#include "engine/core/Math.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/core/World.h"

namespace wattle {

GraphicsQuality::GraphicsQuality()
    : names_{"Lowest", "Low", "Medium", "High", "Very High", "Highest"} {}

GraphicsQuality& GraphicsQuality::of(World& world) {
    if (auto* q = world.service<GraphicsQuality>())
        return *q;
    return world.addService(std::make_unique<GraphicsQuality>());
}

void GraphicsQuality::setQualityLevel(int index, bool applyExpensiveChanges) {
    requested_ = clampValue(index, 0, levelCount() - 1);
    if (held_)
        return;
    current_ = requested_;
    if (applyExpensiveChanges)
        expensive_ = current_;
}

void GraphicsQuality::holdLevel(int index) {
    int requested = requested_;
    held_ = false;
    setQualityLevel(index, true);
    held_ = true;
    requested_ = requested;
}

namespace {
const bool installed = registerServiceInstaller(
    85, "graphics quality", [](World& w, const ServiceContext&) { GraphicsQuality::of(w); });
}

}  // namespace wattle

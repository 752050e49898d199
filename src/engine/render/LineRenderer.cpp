/*
 * Registers the line component and describes its points, colour and two widths to the type
 * registry by name.
 */
#include "engine/render/LineRenderer.h"

namespace wattle {

void LineRenderer::describe(TypeBuilder<LineRenderer>& t) {
    t.field("points", &LineRenderer::points)
        .field("color", &LineRenderer::color)
        .field("startWidth", &LineRenderer::startWidth)
        .field("endWidth", &LineRenderer::endWidth);
}

WATTLE_COMPONENT(LineRenderer);

}  // namespace wattle

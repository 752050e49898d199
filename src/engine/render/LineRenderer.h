#pragma once
// A polyline drawn as a ribbon facing the camera: world-space points, one colour, and a width that
// runs from startWidth at the first point to endWidth at the last. Game code fills the points
// (a path display, a trail); the renderer draws whatever is there while the component runs.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class LineRenderer : public Component {
public:
    std::vector<Vec3> points;  // world units
    Color color{1, 1, 1, 1};
    float startWidth = 0.1f;  // units
    float endWidth = 0.1f;    // units

    void setPositions(std::vector<Vec3> p) { points = std::move(p); }
    // The width at fraction t (0 first point, 1 last point) along the line.
    float widthAt(float t) const { return startWidth + (endWidth - startWidth) * t; }

    static void describe(TypeBuilder<LineRenderer>& t);
};

}  // namespace wattle

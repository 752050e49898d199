#pragma once
// The title screen's slow camera: it circles a point of the scene behind the menu, looking at it,
// so the title shows the farmyard rather than a flat colour.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class TitleCameraDrift : public Component {
public:
    Vec3 center{0, 2, 0};        // the point looked at, world units
    float radius = 30;           // units from the centre on the ground plane
    float height = 6;            // units above the centre
    float degreesPerSecond = 3;  // one round in two minutes
    float startAngle = 200;      // degrees about y, from +z towards +x

    float angle() const { return angle_; }

    static void describe(TypeBuilder<TitleCameraDrift>& t);

protected:
    void onStart() override;
    void onFrame() override;

private:
    void place();

    float angle_ = 0;
};

}  // namespace wattle

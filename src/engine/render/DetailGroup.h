#pragma once
// Levels of detail for a model made of primitives: the camera's distance to this object picks a
// level (0 nearest), and each Primitive below it is drawn only at the levels it lists. Only what
// is drawn changes: colliders, tags and animated objects stay as they are. Beyond
// `shadowDistance` nothing below it casts a shadow.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class DetailGroup : public Component {
public:
    std::vector<float> distances;  // units from the camera where each coarser level starts
    float shadowDistance = 0;      // units; 0: shadows at every distance

    // The level drawn at `distance` units from the camera.
    int levelAt(float distance) const;
    bool castsShadowAt(float distance) const {
        return shadowDistance <= 0 || distance <= shadowDistance;
    }

    static void describe(TypeBuilder<DetailGroup>& t);

protected:
    // Distances out of order or not positive are one log line naming the object; the group is
    // then drawn at full detail.
    void onCreate() override;
};

}  // namespace wattle

#pragma once
// The streak a shot draws as it flies: a ribbon from up to `Length` behind the projectile to the
// projectile itself, along the way it came, and only once it is `Clearance` from where it started
// (nearer, the ribbon would cross the player's own view). It goes with the projectile.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class TracerTrail : public Component {
public:
    float Length = 2.5f;     // units of streak behind the shot
    float Clearance = 1.5f;  // units from the start before any streak shows

    static void describe(TypeBuilder<TracerTrail>& t);

protected:
    void onCreate() override;
    void onFrame() override;

private:
    Vec3 start_;
};

}  // namespace wattle

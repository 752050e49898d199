#pragma once
// Points a gun's muzzle at what the player's eye looks at, every frame, so a shot fired along
// the muzzle goes where the view's centre is, although the gun sits low and to the right of the
// eye. With nothing in view it converges far ahead; at a wall right in front it stays parallel.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class MuzzleAim : public Component {
public:
    float maxDistance = 150;   // units the eye's ray looks for a target
    float minDistance = 0.5f;  // units; nearer than this the muzzle keeps the view's direction

    static void describe(TypeBuilder<MuzzleAim>& t);

protected:
    void onFrame() override;
};

}  // namespace wattle

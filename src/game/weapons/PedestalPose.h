#pragma once
// On a weapon model's root: away from the player's hand (on the weapon-selection pedestal) the
// model is turned by `offHandTurn`, the turn weapon switching gives it in hand, so it shows its
// side as it does there, and is seated with its lowest point on its parent's origin and its
// middle over that origin's vertical, so it rests on the pedestal and spins in place; a model
// longer across than `fitLength` (world units, 0: any) is shrunk to it, so a long rifle turning on
// the stand keeps clear of what is beside it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class PedestalPose : public Component {
public:
    Vec3 offHandTurn{0, 0, 90};  // degrees, local
    float fitLength = 0;

    static void describe(TypeBuilder<PedestalPose>& t);

protected:
    void onStart() override;
};

// True when `o` is below an object with a camera (in the player's hand).
bool heldInView(const SceneObject& o);

}  // namespace wattle

#include "game/weapons/HeldOnlyInHand.h"

#include "engine/core/SceneObject.h"
#include "game/weapons/PedestalPose.h"

namespace wattle {

void HeldOnlyInHand::onStart() {
    // Not at creation: weapon switching parents the copy to its slot only after copying it.
    if (!heldInView(object()))
        object().setShown(false);
}

void HeldOnlyInHand::describe(TypeBuilder<HeldOnlyInHand>&) {}

WATTLE_COMPONENT(HeldOnlyInHand);

}  // namespace wattle

#include "game/weapons/HeldOnlyInHand.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace wattle {

void HeldOnlyInHand::onStart() {
    // Not at creation: weapon switching parents the copy to its slot only after copying it.
    for (const SceneObject* o = object().parent(); o; o = o->parent())
        if (o->get<Camera>())
            return;
    object().setShown(false);
}

void HeldOnlyInHand::describe(TypeBuilder<HeldOnlyInHand>&) {}

WATTLE_COMPONENT(HeldOnlyInHand);

}  // namespace wattle

/*
 * Counts DestroyTime down by each frame's deltaTime and, guarded by gone_, asks the world a single
 * time to destroy the object.
 */
#include "game/turkeys/AutoDestroy.h"

#include "engine/core/World.h"

namespace wattle {

void AutoDestroy::onFrame() {
    DestroyTime -= deltaTime();
    if (DestroyTime <= 0 && !gone_) {
        gone_ = true;
        world().destroy(object());
    }
}

void AutoDestroy::describe(TypeBuilder<AutoDestroy>& t) {
    t.field("DestroyTime", &AutoDestroy::DestroyTime);
}

WATTLE_COMPONENT(AutoDestroy);

}  // namespace wattle

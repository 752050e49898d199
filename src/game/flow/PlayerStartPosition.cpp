#include "game/flow/PlayerStartPosition.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/player/FirstPersonController.h"

namespace wattle {

void PlayerStartPosition::onStart() {
    SceneObject* player = world().findWithTag("Player");
    if (!player) {
        logWarning("PlayerStartPosition on \"" + object().name() +
                   "\": no object tagged \"Player\" to place");
        return;
    }
    player->setPositionAndRotation(object().position(), object().rotation());
    // The body may have set up its look before the layout (and this marker) was copied in.
    if (auto* movement = player->get<FirstPersonController>())
        movement->RestartLook();
}

void PlayerStartPosition::describe(TypeBuilder<PlayerStartPosition>&) {}

WATTLE_COMPONENT(PlayerStartPosition);

}  // namespace wattle

#include "game/player/PlayerHurtSound.h"

#include "engine/audio/AudioPlayer.h"
#include "engine/core/SceneObject.h"
#include "game/state/GlobalVars.h"

namespace wattle {

void PlayerHurtSound::onStart() {
    lastHealth_ = GlobalVars::PlayerHealth;
}

void PlayerHurtSound::onFrame() {
    float now = GlobalVars::PlayerHealth;
    // Only a living player grunts: the health of the dead is held at 0.
    if (now < lastHealth_ && lastHealth_ > 0)
        if (AudioPlayer* audio = object().get<AudioPlayer>(); audio && Sound)
            audio->playOneShot(Sound);
    lastHealth_ = now;
}

void PlayerHurtSound::describe(TypeBuilder<PlayerHurtSound>& t) {
    t.field("Sound", &PlayerHurtSound::Sound);
}

WATTLE_COMPONENT(PlayerHurtSound);

}  // namespace wattle

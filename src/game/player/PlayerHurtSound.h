#pragma once
// The player's grunt when hurt: whatever takes health (a turkey's hop, spit, a grenade), a drop
// of GlobalVars.PlayerHealth from one frame to the next plays the clip once on the player's
// audio player. Healing and the refill at level start are rises and stay silent.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class PlayerHurtSound : public Component {
public:
    ClipRef Sound;

    static void describe(TypeBuilder<PlayerHurtSound>& t);

protected:
    void onStart() override;
    void onFrame() override;

private:
    float lastHealth_ = 0;
};

}  // namespace wattle

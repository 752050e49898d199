#pragma once
// The arms' poses, on the player's animation object: each named message from the weapons plays
// one clip of the object's Animation, cutting off whatever played before.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class PlayerAnimate : public Component {
public:
    void SetGunPose();
    void WeaponReload();
    void ThrowGrenade();
    void ThrowKnife();

    // The hold clip for the weapon in hand now.
    static const char* holdClip();

    static void describe(TypeBuilder<PlayerAnimate>& t);

private:
    void play(const char* clip);
};

}  // namespace wattle

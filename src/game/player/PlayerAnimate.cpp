/*
 * Turns the weapon messages registered in describe into clip names and hands them to one private
 * helper, which looks up the Animation on its own object at each call. Only the hold pose depends
 * on the weapon in hand; the reload and throw clips are fixed.
 */
#include "game/player/PlayerAnimate.h"

#include "engine/anim/Animation.h"
#include "engine/core/SceneObject.h"
#include "game/weapons/WeaponInHand.h"

namespace wattle {

const char* PlayerAnimate::holdClip() {
    return weaponInHand().holdClip;  // a value naming no weapon holds as the pistol does
}

void PlayerAnimate::play(const char* clip) {
    // Without an Animation on the object the message does nothing.
    if (Animation* anim = object().get<Animation>())
        anim->play(clip);
}

void PlayerAnimate::SetGunPose() {
    play(holdClip());
}

void PlayerAnimate::WeaponReload() {
    play("MakarovReload");
}

void PlayerAnimate::ThrowGrenade() {
    play("KnifeThrow");
}

void PlayerAnimate::ThrowKnife() {
    play("KnifeThrow");
}

void PlayerAnimate::describe(TypeBuilder<PlayerAnimate>& t) {
    t.message("SetGunPose", &PlayerAnimate::SetGunPose)
        .message("WeaponReload", &PlayerAnimate::WeaponReload)
        .message("ThrowGrenade", &PlayerAnimate::ThrowGrenade)
        .message("ThrowKnife", &PlayerAnimate::ThrowKnife);
}
WATTLE_COMPONENT(PlayerAnimate);

}  // namespace wattle

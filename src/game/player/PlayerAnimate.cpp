#include "game/player/PlayerAnimate.h"

#include "engine/anim/Animation.h"
#include "engine/core/SceneObject.h"
#include "game/flow/GameController.h"
#include "game/state/GlobalVars.h"

namespace wattle {

const char* PlayerAnimate::holdClip() {
    if (!GameController::UsingSecondWeapon)
        return "MakarovHold";
    switch (GlobalVars::SecondWeapon) {
        case GameController::WPN_MP5:
        case GameController::WPN_Scar:
        case GameController::WPN_AK74:
        case GameController::WPN_Remington:
        case GameController::WPN_SVD:
            return "MP5Hold";
        case GameController::WPN_Knife:
            return "KnifeHold";
        default:
            return "MakarovHold";  // the MAC10 and any value naming no weapon
    }
}

void PlayerAnimate::play(const char* clip) {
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

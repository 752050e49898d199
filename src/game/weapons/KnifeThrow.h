#pragma once
// The knife throw, on the player's "ThrowPoint" under the camera. With the knife in hand, a press
// of "Fire" spends a knife and starts a 0.75 s wind-up; at its end a flying knife leaves along the
// player's forward and the knife in hand is put away for 0.25 s. Every timer holds while the
// knife is not in hand, the player cannot move, or no knife is left and no throw runs.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"
#include "game/weapons/ThrowTimers.h"

namespace wattle {

class AudioPlayer;

class KnifeThrow : public Component {
public:
    TemplateRef KnifePrefab;  // the flying knife: carries Knife and RigidBody
    ObjectRef PlayerAnimate;  // the arms: "ThrowKnife", then "SetGunPose"
    ClipRef SFX_Shoot;        // played at the release

    bool fireBlocked() const { return FireBlocked; }
    bool knifeThrown() const { return KnifeThrown; }
    float throwTimer() const { return timers_.windUp; }

    static void describe(TypeBuilder<KnifeThrow>& t);

protected:
    void onStart() override;
    void onFrame() override;

private:
    void tellArms(const char* message);
    static void showKnifeInHand(bool shown);

    bool FireBlocked = false;
    bool KnifeThrown = false;
    ObjectRef player;  // tagged "Player": aims the throw
    ThrowTimers timers_;
    AudioPlayer* TheAudio = nullptr;
};

}  // namespace wattle

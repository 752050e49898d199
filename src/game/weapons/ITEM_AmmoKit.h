#pragma once
// An ammunition kit lying in the level. The living player walking into its trigger takes it
// once: spare clips for a gun (ClipsPickup more), or a full set of knives on top of those left.
// It then fades out and is removed one second later.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsListener.h"

namespace wattle {

class AudioPlayer;

class ITEM_AmmoKit : public Component, public PhysicsListener {
public:
    ClipRef PickUpSound;

    bool collected() const { return Collected; }
    float alpha() const { return Alpha; }

    static void describe(TypeBuilder<ITEM_AmmoKit>& t);

protected:
    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(Collider& other) override;

private:
    AudioPlayer* TheAudio = nullptr;
    bool Collected = false;
    float Alpha = 1;  // seconds left before the taken kit is removed
};

}  // namespace wattle

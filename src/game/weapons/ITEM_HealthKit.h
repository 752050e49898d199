#pragma once
// A medkit lying in the level. The living player walking into its trigger takes it once: health
// back to the maximum, a green flash, and a healing effect that follows the player. It then fades
// out and is removed one second later.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsListener.h"

namespace wattle {

class AudioPlayer;

class ITEM_HealthKit : public Component, public PhysicsListener {
public:
    ClipRef PickUpSound;
    TemplateRef Effect;  // attached to the player on pick-up

    bool collected() const { return Collected; }
    float alpha() const { return Alpha; }

    static void describe(TypeBuilder<ITEM_HealthKit>& t);

protected:
    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(Collider& other) override;

private:
    ObjectRef Screenfader;
    AudioPlayer* TheAudio = nullptr;
    bool Collected = false;
    float Alpha = 1;  // seconds left before the taken kit is removed
};

}  // namespace wattle

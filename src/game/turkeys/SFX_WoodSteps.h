#pragma once
// A wooden floor area: the player's footsteps sound of wood from entering it until leaving any
// wood area (one flag, not a count).
#include "engine/core/Component.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class SFX_WoodSteps : public Component, public PhysicsListener {
public:
    static void describe(TypeBuilder<SFX_WoodSteps>& t);

protected:
    void onTriggerEnter(Collider& other) override;
    void onTriggerLeave(Collider& other) override;
};

}  // namespace wattle

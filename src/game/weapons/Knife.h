#pragma once
// A flying knife: the first turkey collider it strikes gets "Damage" with the contact; anything
// but the player ends it. Gone 25 seconds after it was thrown in any case.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsListener.h"

namespace wattle {

class Knife : public Component, public PhysicsListener {
public:
    bool spent() const { return spent_; }

    static void describe(TypeBuilder<Knife>& t);

protected:
    void onStart() override;
    void onFirstContact(const Collision& collision) override;

private:
    bool spent_ = false;
};

}  // namespace wattle

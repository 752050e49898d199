#pragma once
// The spitting turkey's projectile: splashes at its first contact, nearest the launch point, and
// hurts the player (or the weapon in hand) by 5; gone after 4 seconds in any case.
#include "engine/core/Component.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TypeRegistry.h"

namespace wattle {

class Spit : public Component, public PhysicsListener {
public:
    float speed = 2000;  // size of the launch force
    Vec3 StartPos;       // world units, set by the turkey at launch
    TemplateRef explosionPrefab;

    static void describe(TypeBuilder<Spit>& t);

protected:
    void onStart() override;
    void onFirstContact(const Collision& collision) override;

private:
    ObjectRef Screenfader;
    bool splashed_ = false;
};

}  // namespace wattle

#pragma once
#include "engine/core/Math.h"

namespace wattle {

class Collider;

// One contact of a collision as physics reports it; "Damage" messages carry one as their payload
// (MessageArg(contact), read back by a handler taking `const ContactPoint&`). The collider
// pointers are valid during the call that passes the record; keep an ObjectRef to hold on longer.
struct ContactPoint {
    Vec3 point;
    Vec3 normal;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    float separation = 0;
};

}  // namespace wattle

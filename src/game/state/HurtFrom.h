#pragma once
// Where the player's last hurt came from (a bite, a spit's launch, a grenade): set where the
// health is taken, read by the heads-up display's hit-direction mark. `count` only grows, so a
// reader keeps the count it last saw and knows a new hurt by the difference.
#include "engine/core/Math.h"

namespace wattle {

struct HurtFrom {
    static inline Vec3 point;
    static inline int count = 0;

    static void record(Vec3 from) {
        point = from;
        ++count;
    }
};

}  // namespace wattle

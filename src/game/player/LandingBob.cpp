/*
 * Ramps the camera offset up and back down, one step per frame, as a coroutine.
 */
#include "game/player/LandingBob.h"

#include "engine/core/World.h"

namespace wattle {

Task LandingBob::DoBobCycle() {
    // Each run keeps its own number; once a newer run raises m_Cycle, the older one stops before
    // writing the offset again.
    unsigned cycle = ++m_Cycle;
    float t = 0;
    while (t < BobDuration) {
        if (cycle != m_Cycle)
            co_return;  // a later landing took over
        m_Offset = BobAmount * (t / BobDuration);
        t += deltaTime();
        co_await NextFrame{};
    }
    t = 0;
    while (t < BobDuration) {
        if (cycle != m_Cycle)
            co_return;
        m_Offset = BobAmount * (1 - t / BobDuration);
        t += deltaTime();
        co_await NextFrame{};
    }
    if (cycle == m_Cycle)
        m_Offset = 0;
}

}  // namespace wattle

#pragma once
// The landing dip: after a landing the camera sinks by up to BobAmount and comes back, over
// BobDuration seconds each way, run as a sequenced task of the movement component.
#include "engine/core/Task.h"

namespace wattle {

struct LandingBob {
    float BobDuration = 0.15f;  // seconds down, and again up
    float BobAmount = 0.1f;     // units

    // How far the camera is lowered now, units.
    float Offset() const { return m_Offset; }
    // The dip; start it with the owner's startTask. A new dip takes over from one still running.
    Task DoBobCycle();

private:
    float m_Offset = 0;
    unsigned m_Cycle = 0;
};

}  // namespace wattle

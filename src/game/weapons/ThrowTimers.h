#pragma once
// The two timers of a throw, the grenade's and the knife's alike: a wind-up from the press to the
// release, then a recovery from the release to the end of the throw.
namespace wattle {

struct ThrowTimers {
    float windUp = 0;    // seconds left before the release
    float recovery = 0;  // seconds left after the release until the throw ends

    enum class Step {
        Wait,     // a timer still runs
        Release,  // the wind-up has run out: let go now, then start the recovery
        End,      // the recovery has run out: the throw is over
    };

    void start(float windUpSeconds) {
        windUp = windUpSeconds;
        recovery = 0;
    }
    void released(float recoverySeconds) { recovery = recoverySeconds; }

    // One frame of `dt` seconds.
    Step advance(float dt) {
        if (windUp > 0) {
            windUp -= dt;
            if (windUp > 0)
                return Step::Wait;
        }
        if (recovery > 0) {
            recovery -= dt;
            return recovery <= 0 ? Step::End : Step::Wait;
        }
        return Step::Release;
    }
};

}  // namespace wattle

#pragma once
#include <cstdint>

namespace wattle {

struct WaitSeconds;
struct NextFrame;

// Frame time as components see it. During a physics step `delta()` is the fixed step.
class Clock {
public:
    static constexpr float kFixedStep = 0.02f;         // seconds of scaled time
    static constexpr float kMaxFrameDelta = 1.0f / 3;  // a longer real frame is clamped

    float delta() const { return inFixedStep_ ? kFixedStep : delta_; }
    float frameDelta() const { return delta_; }
    float unscaledDelta() const { return unscaledDelta_; }
    float fixedDelta() const { return kFixedStep; }
    // The scale frames run at: 0 while held, else the one last set.
    float timeScale() const { return held_ ? 0 : timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    // Stops time from outside the game (the console is down) without touching the scale the
    // game set: a scale set while held (a pause) is the one that runs once the hold ends.
    void setHeld(bool held) { held_ = held; }
    bool held() const { return held_; }
    double time() const { return time_; }          // scaled seconds since start
    double realTime() const { return realTime_; }  // unscaled seconds since start
    std::int64_t frame() const { return frame_; }
    bool inFixedStep() const { return inFixedStep_; }

private:
    friend class World;
    friend struct WaitSeconds;
    friend struct NextFrame;
    float delta_ = 0;
    float unscaledDelta_ = 0;
    float timeScale_ = 1;
    bool held_ = false;
    double time_ = 0;
    double realTime_ = 0;
    double fixedAccumulator_ = 0;
    std::int64_t frame_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace wattle

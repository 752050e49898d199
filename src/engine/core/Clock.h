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
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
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
    double time_ = 0;
    double realTime_ = 0;
    double fixedAccumulator_ = 0;
    std::int64_t frame_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace wattle

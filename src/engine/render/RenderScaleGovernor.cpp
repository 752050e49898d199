#include "engine/render/RenderScaleGovernor.h"

#include <algorithm>

namespace wattle {

float RenderScaleGovernor::frame(float seconds) {
    // A frame longer than a second is a pause of the page (hidden, a load), not a slow frame.
    if (!(seconds > 0) || seconds > 1)
        return factor_;
    windowTime_ += seconds;
    ++windowFrames_;
    if (windowTime_ < kWindowSeconds)
        return factor_;
    float mean = windowTime_ / static_cast<float>(windowFrames_);
    float span = windowTime_;
    windowTime_ = 0;
    windowFrames_ = 0;
    if (mean > target_ * kLate) {
        inTimeFor_ = 0;
        if (factor_ > kLowest) {
            if (factor_ >= failedAt_ - 1e-4f)  // late again where it was late before
                raiseAfter_ = std::min(raiseAfter_ * 2, 60.0f);
            failedAt_ = factor_;
            factor_ = std::max(kLowest, factor_ - kStep);
        }
        return factor_;
    }
    if (mean < target_ * kInTime && factor_ < 1) {
        inTimeFor_ += span;
        float wait = factor_ + kStep >= failedAt_ - 1e-4f ? raiseAfter_ : kRaiseAfter;
        if (inTimeFor_ >= wait) {
            inTimeFor_ = 0;
            factor_ = std::min(1.0f, factor_ + kStep);
        }
    } else {
        inTimeFor_ = 0;
    }
    return factor_;
}

float RenderScaleGovernor::scaled(float levelScale, float factor) {
    return std::clamp(levelScale * factor, std::min(kLowest, levelScale), levelScale);
}

void RenderScaleGovernor::reset() {
    *this = RenderScaleGovernor(target_);
}

}  // namespace wattle

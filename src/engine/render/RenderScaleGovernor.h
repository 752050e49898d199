#pragma once
// Holds the frame rate a display can show by the size of the 3D picture: from the measured time
// between frames it lowers the render scale's factor when frames come late and raises it again,
// slowly, while they come in time. The factor multiplies the quality level's render scale; the
// quality level itself is never touched. The interface is drawn at the window's full size.
namespace wattle {

class RenderScaleGovernor {
public:
    static constexpr float kLowest = 0.5f;  // of the window's width and height, at the least
    static constexpr float kStep = 0.1f;

    // The display's refresh interval the frames should keep, in seconds (60 Hz unless told).
    explicit RenderScaleGovernor(float frameSeconds = 1.0f / 60.0f) : target_(frameSeconds) {}

    // One frame's wall time, in seconds; returns the factor for the next frame.
    float frame(float seconds);
    float factor() const { return factor_; }
    // The render scale a frame draws at: the level's, times the factor, kept within 0.5 and the
    // level's own (a level already below 0.5 keeps its own).
    static float scaled(float levelScale, float factor);
    // Back to the full size, with the history forgotten (a new level, a resized window).
    void reset();

private:
    static constexpr float kWindowSeconds = 0.5f;  // frames are judged by their mean over this
    static constexpr float kLate = 1.2f;           // mean above target * kLate: too slow
    static constexpr float kInTime = 1.08f;        // below target * kInTime: in time
    static constexpr float kRaiseAfter = 3.0f;     // seconds in time before a step up

    float target_;
    float factor_ = 1;
    float windowTime_ = 0;
    int windowFrames_ = 0;
    float inTimeFor_ = 0;
    // The factor that last came too late: raising back to it waits twice as long each time, so
    // the size does not swing between two steps.
    float failedAt_ = 2;  // none yet
    float raiseAfter_ = kRaiseAfter;
};

}  // namespace wattle

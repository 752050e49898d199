#pragma once
// Where frames come from: a window with a real clock, or a headless run with a fixed delta.
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace wattle {

class World;

// A finished frame read back: four bytes a pixel, top row first.
struct FramePicture {
    std::vector<unsigned char> rgba;
    int width = 0;
    int height = 0;
};

class Backend {
public:
    virtual ~Backend() = default;
    // Starts a frame: polls the platform and returns the real time since the last frame.
    // Returns false when the user asked to quit (window closed).
    virtual bool beginFrame(float& realDelta) = 0;
    // Draws the world and shows the finished frame.
    virtual void present(World& /*world*/) {}
    virtual bool headless() const = 0;
    // Keeps a copy of each finished frame, so it can be read back between frames.
    virtual void keepFrames(bool /*on*/) {}
    // The last finished frame (kept with keepFrames), four bytes a pixel, top row first.
    virtual Result<FramePicture> capture() { return fail("this run has no frames to capture"); }
};

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(float frameDelta) : frameDelta_(frameDelta) {}
    bool beginFrame(float& realDelta) override {
        realDelta = frameDelta_;
        return true;
    }
    bool headless() const override { return true; }

private:
    float frameDelta_;
};

}  // namespace wattle

#pragma once
// Where frames come from: a window with a real clock, or a headless run with a fixed delta.
namespace wattle {

class Backend {
  public:
    virtual ~Backend() = default;
    // Starts a frame: polls the platform and returns the real time since the last frame.
    // Returns false when the user asked to quit (window closed).
    virtual bool beginFrame(float& realDelta) = 0;
    // Shows the finished frame.
    virtual void present() {}
    virtual bool headless() const = 0;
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

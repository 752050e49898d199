#pragma once
// A frame driver plays a run from outside the game's components, as a player at the controls
// would: before each world step it feeds input and presses interface buttons, after it it sees
// how long the step took. The game registers one maker; the program asks it for a driver at
// start (it may decline) and runs the driver every frame.
#include <cstdint>
#include <iosfwd>
#include <memory>

namespace wattle {

class World;

class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    virtual void beforeStep(World& world) = 0;
    // `stepSeconds`: wall time of the world step just run.
    virtual void afterStep(World& world, double stepSeconds) = 0;
    // A real device event (key, button, pointer, stick, touch) arrived in a windowed run.
    // Returns true when the driver took it (it ended what the driver was doing), so the game
    // does not see it.
    virtual bool deviceInput(World&) { return false; }
    // The driver's run is over; the program stops with this status.
    virtual bool finished() const { return false; }
    virtual int exitStatus() const { return 0; }
};

struct FrameDriverRequest {
    bool autoplay = false;  // --bot: play from the first frame
    bool headless = false;
    bool scripted = false;  // a console script or a demo drives the run
    int levels = -1;        // --levels: stop after this many; -1: no limit
    std::uint32_t seed = 1;
    std::ostream* out = nullptr;
};

// Returns null when the run needs no driver.
using FrameDriverMaker = std::unique_ptr<FrameDriver> (*)(World&, const FrameDriverRequest&);
// Registered from a static initialiser; the last one registered wins.
bool registerFrameDriverMaker(FrameDriverMaker maker);
std::unique_ptr<FrameDriver> makeFrameDriver(World& world, const FrameDriverRequest& request);

}  // namespace wattle

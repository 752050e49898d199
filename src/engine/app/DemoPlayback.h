#pragma once
// A demo played back on the running program (`--play`), and with `--timedemo` the timing of
// its frames.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace wattle {

class World;
class Console;
class DemoPlayer;
class WindowedBackend;

// What a playback needs of the program that plays it.
struct DemoPlayback {
    World& world;
    Console& console;
    WindowedBackend* window = nullptr;  // null in a headless run
    // One frame with this delta; false when the run stops (exitStatus and stopReason say why).
    std::function<bool(float delta)> frame;
    std::function<int()> exitStatus;
    std::function<std::string()> stopReason;
    std::string file;    // the demo, for messages
    bool timed = false;  // print the timing
    std::ostream& out;   // where the timing goes
};

// Plays the demo to its end (or its quit) and compares the end state with the recording's.
// Returns the program's exit status.
int playDemo(DemoPlayer& player, const DemoPlayback& run);

// The timed playback's figures: frames, seconds, frames a second, median and 99th-percentile
// frame time, and in a window the draw calls and triangles a frame and each pass's GPU time.
void printTimedemo(std::vector<double> times, double seconds, long long drawCalls,
                   long long triangles, const WindowedBackend* window, std::ostream& out);

}  // namespace wattle

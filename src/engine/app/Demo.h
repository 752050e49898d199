#pragma once
// Demos: the input of a session, frame by frame, so it can be played back with the same result.
//
// The file is text, one record a line:
//   WATTLE-DEMO 1
//   {"seed": 1, "scene": "Title", "prefs": "<the preference file as it was>" or null}
//   {"dt": 0.01666666753590107, "in": [EVENT, ...]}     one line per frame ("in" left out
//   ...                                                  when nothing was fed before it)
//   {"end": FRAMES, "in": [EVENT, ...], "state": "<fingerprint of the state at the end>"}
// EVENT: ["action", PLAYER, ACTION, 1|0], ["axis", PLAYER, AXIS, VALUE], ["key", KEY, 1|0],
//        ["controllers", PLAYER, N], ["console", LINE] (a command that changed the game without
//        input: set, seed, call, send, teleport, aim; press, release, axis, key, scene and quit
//        are taken too, nothing else), ["scene", NAME] (a scene the console loaded).
// Reals are written as the exact value of the float they came from, so a replay is bit for bit.
#include <cstdint>
#include <fstream>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/input/ActionInput.h"
#include "platform/files/Files.h"

namespace wattle {

class World;
class Console;

inline constexpr int kDemoVersion = 1;

// What a demo may hold, checked as it is read, so memory follows what it holds rather than its
// size: the values of one line (a frame's events are a few values each), the frames (six hours
// at 60 frames a second) and the events of the whole demo. A recorded hour holds 216,000 frames
// and a few thousand events.
inline constexpr std::size_t kMaxDemoLineValues = 100000;
inline constexpr std::size_t kMaxDemoFrames = 1296000;
inline constexpr std::size_t kMaxDemoEvents = 1000000;

struct DemoEvent {
    enum class Kind { Input, Console, Scene };
    Kind kind = Kind::Input;
    InputEvent input;
    std::string text;  // the console line or the scene name
    bool operator==(const DemoEvent&) const = default;
};

struct DemoFrame {
    float delta = 0;  // real frame time, as the frame loop got it
    std::vector<DemoEvent> events;
};

struct Demo {
    std::uint32_t seed = 1;
    std::string scene;
    std::optional<std::string> prefs;  // the preference file's text when recording began
    std::vector<DemoFrame> frames;
    std::vector<DemoEvent> tail;  // fed after the last frame
    std::string state;            // stateFingerprint() at the end
};

// Reads a whole demo. A foreign, newer or damaged file fails with one line naming the file (and
// the line where it can).
Result<Demo> readDemo(const std::string& path);
// The same from a stream, or from the file's text; `path` names it in the message.
Result<Demo> parseDemo(std::istream& in, const std::string& path);
Result<Demo> parseDemo(std::string_view text, const std::string& path);

// Writes a demo while a session runs: it listens to the world's action-input service, and the
// console tells it what it changed.
class DemoRecorder {
public:
    ~DemoRecorder();
    // Opens the file and writes the header; from now on each frame's input is written. The
    // demo goes to a temporary file beside PATH, put in place whole by `finish`: a run killed
    // before that leaves whatever was at PATH as it was.
    Result<> begin(const std::string& path, World& world, std::uint32_t seed,
                   const std::string& scene, const std::optional<std::string>& prefs);
    void noteConsole(const std::string& line);
    void noteScene(const std::string& name);
    // Writes what was fed after the last frame and the state's fingerprint; the file is whole.
    Result<> finish();
    int frames() const { return frames_; }

private:
    void closeFrame();

    World* world_ = nullptr;
    std::string path_;
    SafeFileWriter out_;
    std::vector<DemoEvent> pending_;
    int frames_ = 0;
};

// Feeds a demo back into a world, frame by frame.
class DemoPlayer {
public:
    DemoPlayer(Demo demo, std::string file) : demo_(std::move(demo)), file_(std::move(file)) {}
    const Demo& demo() const { return demo_; }
    bool done() const { return quit_ || next_ >= demo_.frames.size(); }
    // A recorded quit was played: the playback ends there.
    bool quitPlayed() const { return quit_; }
    std::size_t frame() const { return next_; }
    // Feeds what came before the next frame and gives its frame time.
    Result<float> feedNext(World& world, Console& console);
    // Feeds what came after the last frame.
    Result<> feedTail(World& world, Console& console);

private:
    Result<> feed(const std::vector<DemoEvent>& events, World& world, Console& console);
    Demo demo_;
    std::string file_;
    std::size_t next_ = 0;
    bool quit_ = false;
};

}  // namespace wattle

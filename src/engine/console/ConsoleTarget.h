#pragma once
// What the console's commands act on: the running game, reached only through the type registry
// (fields, statics, operations, messages by name), the scene graph, the action-input service and
// the audio counters, so the engine never includes game code. The commands' rows
// (ConsoleVerbs.cpp) are written against this; the console (Console.h) runs them.
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/console/ConsoleParser.h"
#include "engine/core/Result.h"

namespace wattle {

class World;
class SceneObject;
class Component;
struct ComponentType;
struct FieldInfo;
struct StaticFieldInfo;

// What the console needs of the program that runs it.
class ConsoleHost {
public:
    virtual ~ConsoleHost() = default;
    virtual World& world() = 0;
    // Runs one whole frame; false when the run has to stop (stopReason says why).
    virtual bool runFrame() = 0;
    virtual std::string stopReason() const { return "the run stopped"; }
    // Only a windowed run has a frame to take a picture of.
    virtual bool canScreenshot() const { return false; }
    virtual Result<> screenshot(const std::string& path);
};

struct ConsoleResult {
    enum class Status {
        Ok,
        Failed,  // an expectation did not hold: "expected ..., got ..."
        Error,   // the command cannot run
        Quit,
    };
    Status status = Status::Ok;
    std::string message;
    bool ok() const { return status == Status::Ok; }
};

class ConsoleTarget {
public:
    // What commands print goes to `out`.
    ConsoleTarget(ConsoleHost& host, std::ostream& out);
    // Also handed each printed line while set (the on-screen console shows them).
    std::function<void(const std::string&)> onPrint;

    // `expect log` and `expect nolog` look at the lines logged from here on.
    void clearLog();

    // Commands that change the game other than through input (seed, set, call, send, teleport,
    // aim), as written, and scenes the console loads; a demo recording repeats them.
    std::function<void(const std::string& line)> onStateCommand;
    std::function<void(const std::string& scene)> onSceneLoad;

    // --- What the commands' rows use ---
    ConsoleHost& host() const { return host_; }

    // Where `NAME` or `Class.Field` lives: a static, or a field of the class's first component.
    struct Place {
        const ComponentType* type = nullptr;
        const StaticFieldInfo* staticField = nullptr;
        const FieldInfo* field = nullptr;
    };
    Result<Place> findPlace(const std::string& name) const;
    // The value's address; for component fields, that of the first component (shown first).
    Result<void*> address(const Place& place, const std::string& name) const;
    Result<> checkRef(const std::string& ref, bool forText) const;
    // The object a REF names, or for a text field its text. Fails when there is none; `object`
    // stays null for a reference that points nowhere.
    struct RefTarget {
        SceneObject* object = nullptr;
        const std::string* text = nullptr;
    };
    Result<RefTarget> resolveRef(const std::string& ref, bool forText) const;
    Result<std::string> readLabel(const std::string& ref) const;
    Result<bool> readShown(const std::string& ref) const;
    Component* firstComponent(const ComponentType& type, bool hiddenToo) const;

    ConsoleResult expect(const ConsoleCommand& command);
    ConsoleResult runFrames(long long n);
    ConsoleResult loadScene(const std::string& name);
    ConsoleResult teleport(const ConsoleCommand& command);
    ConsoleResult aim(const std::string& tag);
    ConsoleResult send(const ConsoleCommand& command);
    ConsoleResult call(const std::string& name);
    void print(const std::string& text);
    void noteState(const ConsoleCommand& command);

private:
    ConsoleHost& host_;
    std::ostream& out_;
    std::size_t logStart_ = 0;
};

}  // namespace wattle

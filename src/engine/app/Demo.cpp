#include "engine/app/Demo.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/console/Console.h"
#include "engine/console/ConsoleVerbs.h"
#include "engine/console/StateDump.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TextFile.h"
#include "engine/core/World.h"
#include "platform/files/Files.h"

namespace wattle {

using Json = nlohmann::json;

namespace {

// A demo acts only inside the game: commands that change its state (settings, fields, input,
// scenes) and quit. Whatever reads or writes files, prints, checks or runs frames of its own is
// refused, so a demo file passed around can do nothing outside the game.
Result<> playableInDemo(const std::string& line) {
    std::optional<ConsoleError> error;
    std::optional<ConsoleCommand> cmd = parseConsoleLine(line, 1, error);
    if (!cmd)
        return fail("the console line " + shortForLog(line) +
                    " cannot be read: " + (error ? error->reason : std::string("it is empty")));
    if (cmd->verb->inDemo)
        return {};
    return fail("the console line " + shortForLog(line) +
                " does not belong in a demo (a demo only changes the game's state)");
}

// The writer and the reader share this word; changing it makes demos already recorded unreadable.
const char* kMagic = "WATTLE-DEMO";

// The inverse of eventFromJson: the first element names the kind, the rest are its arguments by
// position. A change to a shape here needs the same change there.
Json eventToJson(const DemoEvent& e) {
    switch (e.kind) {
        case DemoEvent::Kind::Console:
            return Json::array({"console", e.text});
        case DemoEvent::Kind::Scene:
            return Json::array({"scene", e.text});
        case DemoEvent::Kind::Input:
            // Input events leave this switch and are told apart by their own kind in the next one.
            break;
    }
    const InputEvent& in = e.input;
    switch (in.kind) {
        case InputEvent::Kind::Action:
            // Folded to 1 or 0 because isUpDown accepts nothing else when the demo is read back.
            return Json::array({"action", in.player, in.name, in.value != 0 ? 1 : 0});
        case InputEvent::Kind::Axis:
            // Widening a float to double is exact, so the number read back narrows to the same
            // float: 0.1f is written as 0.10000000149011612.
            return Json::array({"axis", in.player, in.name, static_cast<double>(in.value)});
        case InputEvent::Kind::Key:
            return Json::array({"key", in.name, in.value != 0 ? 1 : 0});
        case InputEvent::Kind::Controllers:
            return Json::array({"controllers", in.player, static_cast<int>(in.value)});
        case InputEvent::Kind::Drop:
            // An empty player marks a dropped key. It gets its own word and one element less,
            // since the reader refuses empty names.
            if (in.player.empty())
                return Json::array({"dropkey", in.name});
            return Json::array({"drop", in.player, in.name});
    }
    return nullptr;
}

// The type test must come first: get_ref throws when the value is not a string.
bool isName(const Json& j) {
    return j.is_string() && !j.get_ref<const std::string&>().empty();
}
// Takes the integers 0 and 1 only; true and 1.0 are other JSON types and are refused.
bool isUpDown(const Json& j) {
    return j.is_number_integer() && (j.get<long long>() == 0 || j.get<long long>() == 1);
}

Result<DemoEvent> eventFromJson(const Json& j) {
    if (!j.is_array() || j.empty() || !j[0].is_string())
        return fail("an input event is not [KIND, ...]");
    const std::string kind = j[0].get<std::string>();
    auto bad = [&] { return fail("a damaged \"" + kind + "\" event"); };
    DemoEvent e;
    if (kind == "console" || kind == "scene") {
        if (j.size() != 2 || !isName(j[1]))
            return bad();
        e.kind = kind == "console" ? DemoEvent::Kind::Console : DemoEvent::Kind::Scene;
        e.text = j[1].get<std::string>();
        if (e.kind == DemoEvent::Kind::Console)
            if (Result<> playable = playableInDemo(e.text); !playable)
                return fail(playable.error());
        return e;
    }
    e.kind = DemoEvent::Kind::Input;
    InputEvent& in = e.input;
    if (kind == "action" || kind == "axis") {
        if (j.size() != 4 || !isName(j[1]) || !isName(j[2]))
            return bad();
        in.kind = kind == "action" ? InputEvent::Kind::Action : InputEvent::Kind::Axis;
        in.player = j[1].get<std::string>();
        in.name = j[2].get<std::string>();
        if (kind == "action") {
            if (!isUpDown(j[3]))
                return bad();
            in.value = static_cast<float>(j[3].get<long long>());
        } else {
            if (!j[3].is_number() || !std::isfinite(j[3].get<double>()))
                return bad();
            in.value = static_cast<float>(j[3].get<double>());
        }
        return e;
    }
    if (kind == "key") {
        if (j.size() != 3 || !isName(j[1]) || !ActionInput::isKeyName(j[1].get<std::string>()) ||
            !isUpDown(j[2]))
            return bad();
        in.kind = InputEvent::Kind::Key;
        in.name = j[1].get<std::string>();
        in.value = static_cast<float>(j[2].get<long long>());
        return e;
    }
    if (kind == "drop" || kind == "dropkey") {
        bool key = kind == "dropkey";
        if (j.size() != (key ? 2u : 3u) || !isName(j[1]) || (!key && !isName(j[2])) ||
            (key && !ActionInput::isKeyName(j[1].get<std::string>())))
            return bad();
        in.kind = InputEvent::Kind::Drop;
        in.player = key ? "" : j[1].get<std::string>();
        in.name = j[key ? 1 : 2].get<std::string>();
        return e;
    }
    if (kind == "controllers") {
        if (j.size() != 3 || !isName(j[1]) || !j[2].is_number_integer() ||
            j[2].get<long long>() < 0 || j[2].get<long long>() > 64)
            return bad();
        in.kind = InputEvent::Kind::Controllers;
        in.player = j[1].get<std::string>();
        in.value = static_cast<float>(j[2].get<long long>());
        return e;
    }
    return fail("an input event of unknown kind \"" + kind + "\"");
}

Result<std::vector<DemoEvent>> eventsFromJson(const Json& line) {
    std::vector<DemoEvent> out;
    auto it = line.find("in");
    if (it == line.end())
        return out;
    if (!it->is_array())
        return fail("\"in\" is not a list of events");
    for (const Json& j : *it) {
        Result<DemoEvent> e = eventFromJson(j);
        if (!e)
            return fail(e.error());
        out.push_back(std::move(*e));
    }
    return out;
}

Json eventsToJson(const std::vector<DemoEvent>& events) {
    Json a = Json::array();
    for (const DemoEvent& e : events) a.push_back(eventToJson(e));
    return a;
}

}  // namespace

// --- Reading ---

Result<Demo> readDemo(const std::string& path) {
    FileRead read = readRegularFile(path, kMaxDemoFileBytes);
    if (!read.ok())
        return fail(path + ": cannot read the demo (it " + read.why + ")");
    // Lines are read in place: a demo of one huge line costs its text once, not twice.
    return parseDemo(std::string_view(read.text), path);
}

Result<Demo> parseDemo(std::istream& in, const std::string& path) {
    std::string text((std::istreambuf_iterator<char>(in)), {});
    return parseDemo(std::string_view(text), path);
}

Result<Demo> parseDemo(std::string_view all, const std::string& path) {
    Demo demo;
    auto refuse = [&](int line, const std::string& why) {
        std::string at = path;
        if (line > 0)
            at += ':' + std::to_string(line);
        return fail(at + ": " + why);
    };
    std::string_view text;
    std::size_t at = 0;
    int line = 0;
    auto next = [&] {
        if (at >= all.size())
            return false;
        std::size_t end = all.find('\n', at);
        if (end == std::string_view::npos)
            end = all.size();
        text = all.substr(at, end - at);
        at = end + 1;
        ++line;
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        return true;
    };

    if (!next())
        return refuse(0, "not a Wattle demo (the file is empty)");
    std::string magic = std::string(kMagic) + " ";
    if (text.compare(0, magic.size(), magic) != 0)
        return refuse(0, "not a Wattle demo (it does not start with \"" + magic +
                             std::to_string(kDemoVersion) + "\")");
    if (text != magic + std::to_string(kDemoVersion))
        return refuse(1, "a demo of format \"" + std::string(text.substr(magic.size())) +
                             "\"; this build plays format " + std::to_string(kDemoVersion));

    if (!next())
        return refuse(0, "damaged demo: no header after the first line");
    bool tooMany = false;
    auto parseLine = [&](Json& out) {
        std::optional<Json> j = parseBoundedJson(text, kMaxDemoLineValues, tooMany);
        out = j ? std::move(*j) : Json();
        return !tooMany;
    };
    auto tooManyLine = [&] {
        return refuse(line, "damaged demo: the line holds more than " +
                                std::to_string(kMaxDemoLineValues) + " values; not read");
    };
    Json header;
    if (!parseLine(header))
        return tooManyLine();
    if (!header.is_object() || !header.contains("seed") || !header["seed"].is_number_unsigned() ||
        header["seed"].get<unsigned long long>() > std::numeric_limits<std::uint32_t>::max() ||
        !header.contains("scene") || !isName(header["scene"]) ||
        (header.contains("prefs") && !header["prefs"].is_string() && !header["prefs"].is_null()))
        return refuse(line,
                      "damaged demo header: expected {\"seed\": N, \"scene\": NAME, "
                      "\"prefs\": TEXT or null}");
    demo.seed = static_cast<std::uint32_t>(header["seed"].get<unsigned long long>());
    demo.scene = header["scene"].get<std::string>();
    if (header.contains("prefs") && header["prefs"].is_string())
        demo.prefs = header["prefs"].get<std::string>();

    bool ended = false;
    std::size_t events = 0;
    while (next()) {
        if (ended) {
            if (text.find_first_not_of(" \t") != std::string::npos)
                return refuse(line, "damaged demo: text after its end line");
            continue;
        }
        Json j;
        if (!parseLine(j))
            return tooManyLine();
        if (!j.is_object())
            return refuse(line, "damaged demo: not a frame record");
        if (j.contains("end")) {
            if (!j["end"].is_number_unsigned() || !j.contains("state") || !j["state"].is_string())
                return refuse(line, "damaged demo: the end line needs \"end\" and \"state\"");
            if (j["end"].get<unsigned long long>() != demo.frames.size())
                return refuse(line, "damaged demo: the end line counts " +
                                        std::to_string(j["end"].get<unsigned long long>()) +
                                        " frames but the file holds " +
                                        std::to_string(demo.frames.size()));
            Result<std::vector<DemoEvent>> tail = eventsFromJson(j);
            if (!tail)
                return refuse(line, "damaged demo: " + tail.error());
            demo.tail = std::move(*tail);
            demo.state = j["state"].get<std::string>();
            ended = true;
            continue;
        }
        DemoFrame f;
        if (!j.contains("dt") || !j["dt"].is_number() || !std::isfinite(j["dt"].get<double>()) ||
            j["dt"].get<double>() < 0 || j["dt"].get<double>() > 1)
            return refuse(line, "damaged demo: a frame needs \"dt\", its frame time in seconds");
        f.delta = static_cast<float>(j["dt"].get<double>());
        Result<std::vector<DemoEvent>> parsed = eventsFromJson(j);
        if (!parsed)
            return refuse(line, "damaged demo: " + parsed.error());
        f.events = std::move(*parsed);
        events += f.events.size();
        if (demo.frames.size() >= kMaxDemoFrames)
            return refuse(line, "the demo holds more than " + std::to_string(kMaxDemoFrames) +
                                    " frames (six hours at 60 a second); not played");
        if (events > kMaxDemoEvents)
            return refuse(line, "the demo holds more than " + std::to_string(kMaxDemoEvents) +
                                    " events; not played");
        demo.frames.push_back(std::move(f));
    }
    if (!ended)
        return refuse(0, "damaged demo: it stops after " + std::to_string(demo.frames.size()) +
                             " frames without its end line (cut short?)");
    return demo;
}

// --- Recording ---

DemoRecorder::~DemoRecorder() {
    // world_ is still set only if finish was not reached. The hooks hold this recorder's address
    // and must not outlive it, and the world must still exist here.
    if (world_)
        if (auto* input = world_->service<ActionInput>()) {
            input->onFeed = nullptr;
            input->onLatch = nullptr;
        }
}

Result<> DemoRecorder::begin(const std::string& path, World& world, std::uint32_t seed,
                             const std::string& scene, const std::optional<std::string>& prefs) {
    path_ = path;
    if (std::string why; !out_.open(path, SafeFileWriter::Kind::Output, why))
        return fail("cannot write the demo: " + why);
    Json header = {{"seed", seed}, {"scene", scene}, {"prefs", nullptr}};
    if (prefs)
        header["prefs"] = *prefs;
    out_.write(std::string(kMagic) + ' ' + std::to_string(kDemoVersion) + '\n' + header.dump() +
               '\n');
    world_ = &world;
    ActionInput& input = ActionInput::of(world);
    input.onFeed = [this](const InputEvent& e) {
        DemoEvent d;
        d.input = e;
        pending_.push_back(std::move(d));
    };
    input.onLatch = [this] { closeFrame(); };
    return {};
}

// The line is not checked here, yet parseDemo refuses a demo holding a command without inDemo, so
// note only commands that have it.
void DemoRecorder::noteConsole(const std::string& line) {
    pending_.push_back({DemoEvent::Kind::Console, {}, line});
}

void DemoRecorder::noteScene(const std::string& name) {
    pending_.push_back({DemoEvent::Kind::Scene, {}, name});
}

void DemoRecorder::closeFrame() {
    // The frame loop has already clamped the delta; the clamped one replays the same.
    Json f = {{"dt", static_cast<double>(world_->clock().unscaledDelta())}};
    if (!pending_.empty())
        f["in"] = eventsToJson(pending_);
    out_.write(f.dump() + '\n');
    pending_.clear();
    ++frames_;
}

Result<> DemoRecorder::finish() {
    if (!world_)
        return {};
    Json end = {{"end", frames_}};
    if (!pending_.empty())
        end["in"] = eventsToJson(pending_);
    end["state"] = stateFingerprint(*world_);
    out_.write(end.dump() + '\n');
    std::string why;
    bool written = out_.commit(why);
    if (auto* input = world_->service<ActionInput>()) {
        input->onFeed = nullptr;
        input->onLatch = nullptr;
    }
    world_ = nullptr;
    if (!written)
        return fail("cannot write the demo: " + why);
    return {};
}

// --- Playback ---

Result<> DemoPlayer::feed(const std::vector<DemoEvent>& events, World& world, Console& console) {
    ActionInput& input = ActionInput::of(world);
    for (const DemoEvent& e : events) {
        switch (e.kind) {
            case DemoEvent::Kind::Input:
                input.replay(e.input);
                break;
            case DemoEvent::Kind::Scene:
                if (!world.scenes().exists(e.text))
                    return fail(file_ + ": frame " + std::to_string(next_) + ": unknown scene \"" +
                                e.text + "\"");
                world.scenes().load(e.text);
                break;
            case DemoEvent::Kind::Console: {
                ConsoleResult r = console.executeLine(e.text);
                if (r.status == ConsoleResult::Status::Quit) {
                    quit_ = true;  // the recording ends here, as the session did
                    return {};
                }
                if (!r.ok())
                    return fail(file_ + ": frame " + std::to_string(next_) + ": the recorded " +
                                shortForLog(e.text) + " did not run: " + cutReason(r.message));
                break;
            }
        }
    }
    return {};
}

Result<float> DemoPlayer::feedNext(World& world, Console& console) {
    const DemoFrame& f = demo_.frames[next_];
    ++next_;
    if (Result<> fed = feed(f.events, world, console); !fed)
        return fail(fed.error());
    return f.delta;
}

Result<> DemoPlayer::feedTail(World& world, Console& console) {
    return feed(demo_.tail, world, console);
}

}  // namespace wattle

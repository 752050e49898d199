#include "engine/app/ConsoleVerbs.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <vector>

#include "engine/app/FieldValues.h"
#include "engine/app/GameWords.h"
#include "engine/app/StateDump.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/ActionInput.h"

namespace wattle {

namespace {

using Status = ConsoleResult::Status;

ConsoleResult ok() {
    return {};
}
// Reasons echo what was typed, so a huge line is cut to keep the error one short line.
ConsoleResult error(std::string why) {
    return {Status::Error, cutReason(std::move(why))};
}

// --- Parse steps shared by several commands ---

bool parseNothing(const ConsoleArgs& a, ConsoleCommand&, std::string& error) {
    return a.count(0, error);
}

// One name that is not empty: a scene, an action, a tag, a file.
bool parseName(const ConsoleArgs& a, ConsoleCommand& cmd, std::string& error) {
    if (!a.count(1, error))
        return false;
    cmd.name = a[0].text;
    if (cmd.name.empty()) {
        error = "the name is empty";
        return false;
    }
    return true;
}

// NAME or Class.Field.
bool parseField(const ConsoleArgs& a, ConsoleCommand& cmd, std::string& error) {
    if (!a.count(1, error))
        return false;
    cmd.name = a[0].text;
    return checkDotted(cmd.name, 1, 2, error);
}

bool parseSeed(const ConsoleArgs& a, ConsoleCommand& cmd, std::string& error) {
    if (!a.count(1, error))
        return false;
    long long n = 0;
    if (a[0].quoted || !parseInteger(a[0].text, n) || n < 0 ||
        n > std::numeric_limits<std::uint32_t>::max()) {
        error = "the seed must be a whole number from 0 to 4294967295, not " +
                quoteConsoleWord(a[0].text);
        return false;
    }
    cmd.count = n;
    return true;
}

bool parseSet(const ConsoleArgs& a, ConsoleCommand& cmd, std::string& error) {
    if (!a.count(2, error))
        return false;
    cmd.name = a[0].text;
    if (!checkDotted(cmd.name, 1, 2, error))
        return false;
    ConsoleValue v;
    if (!parseValue(a[1], v, error))
        return false;
    cmd.value = v;
    return true;
}

bool parseFrames(const ConsoleArgs& a, ConsoleCommand& cmd, std::string& error) {
    if (!a.count(1, error))
        return false;
    long long n = 0;
    if (a[0].quoted || !parseInteger(a[0].text, n) || n < 0) {
        error = "frames takes a whole number of frames, not " + quoteConsoleWord(a[0].text);
        return false;
    }
    if (n > kConsoleMostFrames) {
        error = "frames runs at most " + std::to_string(kConsoleMostFrames) +
                " frames at once, not " + a[0].text;
        return false;
    }
    cmd.count = n;
    return true;
}

bool parseSeconds(const ConsoleArgs& a, ConsoleCommand& cmd, std::string& error) {
    if (!a.count(1, error) || !parseNumber(a[0], cmd.real, error))
        return false;
    if (cmd.real < 0) {
        error = "seconds cannot run backwards: " + a[0].text;
        return false;
    }
    if (cmd.real > kConsoleMostSeconds) {
        error = "seconds runs at most " + std::to_string(static_cast<int>(kConsoleMostSeconds)) +
                " seconds (a day) at once, not " + a[0].text;
        return false;
    }
    return true;
}

bool parseAxis(const ConsoleArgs& a, ConsoleCommand& cmd, std::string& error) {
    if (!a.count(2, error))
        return false;
    cmd.name = a[0].text;
    return parseNumber(a[1], cmd.real, error);
}

bool parseKey(const ConsoleArgs& a, ConsoleCommand& cmd, std::string& error) {
    if (!a.count(2, error))
        return false;
    cmd.name = a[0].text;
    if (a[1].quoted || (a[1].text != "down" && a[1].text != "up")) {
        error = "a key goes down or up, not " + quoteConsoleWord(a[1].text);
        return false;
    }
    cmd.down = a[1].text == "down";
    return true;
}

bool parseCall(const ConsoleArgs& a, ConsoleCommand& cmd, std::string& error) {
    if (!a.count(1, error))
        return false;
    cmd.name = a[0].text;
    return checkDotted(cmd.name, 2, 2, error);
}

bool parseSend(const ConsoleArgs& a, ConsoleCommand& cmd, std::string& error) {
    if (a.size() != 2 && a.size() != 3)
        return a.wrongCount(error);
    cmd.name = a[0].text;
    cmd.message = a[1].text;
    if (a.size() == 3) {
        ConsoleValue v;
        std::string ignored;
        if (!parseValue(a[2], v, ignored) || !v.isNumber()) {
            error =
                "a message argument is an integer or a real, not " + quoteConsoleWord(a[2].text);
            return false;
        }
        cmd.value = v;
    }
    return true;
}

bool parseTeleport(const ConsoleArgs& a, ConsoleCommand& cmd, std::string& error) {
    if (a.size() == 1) {
        cmd.toTag = true;
        cmd.name = a[0].text;
        return true;
    }
    if (!a.count(3, error))
        return false;
    double xyz[3];
    for (int i = 0; i < 3; ++i)
        if (!parseNumber(a[i], xyz[i], error))
            return false;
    cmd.point = {static_cast<float>(xyz[0]), static_cast<float>(xyz[1]),
                 static_cast<float>(xyz[2])};
    return true;
}

bool parseDump(const ConsoleArgs& a, ConsoleCommand& cmd, std::string& error) {
    if (a.size() > 1)
        return a.wrongCount(error);
    if (a.size() == 1)
        cmd.name = a[0].text;
    return true;
}

bool parseExpect(const ConsoleArgs& a, ConsoleCommand& cmd, std::string& error) {
    auto wrongCount = [&] { return a.wrongCount(error); };
    if (a.empty())
        return wrongCount();
    const std::string& head = a[0].text;
    if (!a[0].quoted && (head == "log" || head == "nolog")) {
        if (a.size() != 2)
            return wrongCount();
        if (!a[1].quoted) {
            error = "expect " + head + " takes the line in double quotes";
            return false;
        }
        cmd.subject = head == "log" ? Subject::Log : Subject::NoLog;
        cmd.name = a[1].text;
        cmd.subjectText = head;
        return true;
    }
    std::size_t lhs = 1;
    if (!a[0].quoted) {
        if (head == "count")
            cmd.subject = Subject::Count, lhs = 2;
        else if (head == "played")
            cmd.subject = Subject::Played, lhs = 2;
        else if (head == "text")
            cmd.subject = Subject::Text, lhs = 2;
        else if (head == "shown")
            cmd.subject = Subject::Shown, lhs = 2;
        else if (head == "scene")
            cmd.subject = Subject::Scene;
        else if (head == "timeScale")
            cmd.subject = Subject::TimeScale;
    }
    if (a.size() != lhs + 2)
        return wrongCount();
    if (lhs == 2) {
        cmd.name = a[1].text;
        cmd.subjectText = head + " " + quoteConsoleWord(cmd.name);
        if ((cmd.subject == Subject::Text || cmd.subject == Subject::Shown) &&
            !checkDotted(cmd.name, 1, 2, error))
            return false;
    } else {
        cmd.name = head;
        cmd.subjectText = quoteConsoleWord(head);
        if (cmd.subject == Subject::Field && !checkDotted(cmd.name, 1, 2, error))
            return false;
    }
    if (!parseCompareOp(a[lhs], cmd.op, error))
        return false;
    ConsoleValue v;
    if (!parseValue(a[lhs + 1], v, error))
        return false;
    cmd.value = v;

    // What each subject can be compared with; fields are checked against their kind later.
    bool ordered = cmd.op != CompareOp::Equal && cmd.op != CompareOp::NotEqual;
    switch (cmd.subject) {
        case Subject::Count:
        case Subject::Played:
        case Subject::TimeScale:
            if (!v.isNumber()) {
                error = cmd.subjectText + " is a number; got " + v.toString();
                return false;
            }
            break;
        case Subject::Shown:
            if (v.type != ConsoleValue::Type::Flag || ordered) {
                error = cmd.subjectText + " is true or false: use == or != with true or false";
                return false;
            }
            break;
        case Subject::Text:
        case Subject::Scene:
            if (v.type != ConsoleValue::Type::Text || ordered) {
                error = cmd.subjectText + " is text: use == or != with text in double quotes";
                return false;
            }
            break;
        case Subject::Field:
        case Subject::Log:
        case Subject::NoLog:
            break;
    }
    return true;
}

// Whether a field of `kind` can be set to, or compared with, `v`.
bool fits(FieldKind kind, const ConsoleValue& v, bool setting, bool ordered, std::string& why) {
    using T = ConsoleValue::Type;
    switch (kind) {
        case FieldKind::Integer:
            if (setting && v.type != T::Integer) {
                why = "is a whole number; got " + v.toString();
                return false;
            }
            [[fallthrough]];
        case FieldKind::Real:
            if (v.isNumber())
                return true;
            why = "is a number; got " + v.toString();
            return false;
        case FieldKind::Flag:
            if (v.type == T::Flag && !ordered)
                return true;
            why = ordered ? "is true or false; compare it with == or !="
                          : "is true or false; got " + v.toString();
            return false;
        case FieldKind::Text:
            if (v.type == T::Text && !ordered)
                return true;
            why = ordered ? "is text; compare it with == or !="
                          : "is text; give the text in double quotes, not " + v.toString();
            return false;
        default:
            why = "is " + aKind(kind) +
                  "; the console sets and compares only numbers, flags and text";
            return false;
    }
}

bool answersMessage(const std::string& message) {
    MessageId id(message);
    for (auto& type : TypeRegistry::instance().all())
        if (type->handler(id))
            return true;
    return false;
}

bool checkKey(const Console&, const ConsoleCommand& cmd, std::string& why) {
    if (ActionInput::isKeyName(cmd.name))
        return true;
    why = "unknown key \"" + cmd.name +
          "\"; keys are space, escape, return, tab, letters, digits, arrows, f1..f12";
    return false;
}

bool checkCall(const Console&, const ConsoleCommand& cmd, std::string& why) {
    auto [cls, op] = splitDotted(cmd.name);
    const ComponentType* type = TypeRegistry::instance().find(cls);
    if (!type) {
        why = "unknown class \"" + cls + "\"";
        return false;
    }
    if (!type->operation(op) && !type->staticOperation(op)) {
        why = "class \"" + cls + "\" has no operation \"" + op + "\"";
        return false;
    }
    return true;
}

bool checkSend(const Console&, const ConsoleCommand& cmd, std::string& why) {
    if (answersMessage(cmd.message))
        return true;
    why = "no component answers the message \"" + cmd.message + "\"";
    return false;
}

}  // namespace

// The rows reach the console's lookups (fields, references, frames) as its friend.
struct ConsoleVerbTable {
    // A field `set` writes or `expect` compares: it exists, is one value, and fits the value.
    static bool checkField(const Console& c, const ConsoleCommand& cmd, bool setting,
                           std::string& why) {
        Console::Place place;
        if (!c.findPlace(cmd.name, place, why))
            return false;
        // `place.field` is tested first because a place may hold a static field instead.
        if (place.field && place.field->array) {
            why = cmd.name + (setting ? " is a list; the console sets single values"
                                      : " is a list; expect compares single values");
            return false;
        }
        bool ordered = cmd.op != CompareOp::Equal && cmd.op != CompareOp::NotEqual;
        std::string reason;
        // Needs `cmd.value`, which parseSet sets, and parseExpect for every subject but the log
        // ones. `set` has no operator of its own, so ordering is passed as false for it; `expect
        // Player.alive < true` passes true, and fits refuses it for a flag.
        if (!fits(place.staticField ? place.staticField->kind : place.field->kind, *cmd.value,
                  setting, setting ? false : ordered, reason)) {
            why = cmd.name + " " + reason;
            return false;
        }
        return true;
    }

    // The input of the player the console plays as.
    static ActionPlayer& playerInput(Console& c) {
        return ActionInput::of(c.host_.world()).player(gameWords().playerHandle);
    }

    // Runs `run` and, when it worked, lets a demo recording repeat the command.
    static ConsoleResult noted(Console& c, const ConsoleCommand& cmd, ConsoleResult r) {
        // The action has already happened when this is entered, because its result is an argument.
        // A failed command is therefore not noted, and a noted one is noted after its effect.
        if (r.ok())
            c.noteState(cmd);
        return r;
    }

    static const std::vector<ConsoleVerb>& rows() {
        static const std::vector<ConsoleVerb> table = {
            {.word = "seed",
             .usage = "seed N",
             .inDemo = true,
             .parse = parseSeed,
             .run =
                 [](Console& c, const ConsoleCommand& cmd) {
                     c.host_.world().random().setSeed(static_cast<std::uint32_t>(cmd.count));
                     return noted(c, cmd, ok());
                 }},
            {.word = "set",
             .usage = "set NAME VALUE",
             .inDemo = true,
             .parse = parseSet,
             .check = [](const Console& c, const ConsoleCommand& cmd,
                         std::string& why) { return checkField(c, cmd, true, why); },
             .run =
                 [](Console& c, const ConsoleCommand& cmd) {
                     std::string why;
                     Console::Place place;
                     c.findPlace(cmd.name, place, why);
                     void* at = c.address(place, cmd.name, why);
                     if (!at)
                         return error(why);
                     FieldKind kind =
                         place.staticField ? place.staticField->kind : place.field->kind;
                     if (!writeScalar(kind, at, *cmd.value, why))
                         return error(cmd.name + " " + why);
                     return noted(c, cmd, ok());
                 }},
            {.word = "get",
             .usage = "get NAME",
             .parse = parseField,
             .check =
                 [](const Console& c, const ConsoleCommand& cmd, std::string& why) {
                     Console::Place place;
                     return c.findPlace(cmd.name, place, why);
                 },
             .run =
                 [](Console& c, const ConsoleCommand& cmd) {
                     std::string why;
                     Console::Place place;
                     c.findPlace(cmd.name, place, why);
                     if (place.staticField) {
                         c.print(cmd.name + " = " +
                                 fieldToJson(place.staticField->kind, place.staticField->address)
                                     .dump());
                         return ok();
                     }
                     Component* comp = c.firstComponent(*place.type, true);
                     if (!comp)
                         return error("no " + place.type->name + " in the scene to read " +
                                      cmd.name + " from");
                     c.print(cmd.name + " = " + componentFieldToJson(*place.field, *comp).dump());
                     return ok();
                 }},
            {.word = "scene",
             .usage = "scene NAME",
             .inDemo = true,
             .parse = parseName,
             .check =
                 [](const Console& c, const ConsoleCommand& cmd, std::string& why) {
                     if (c.host_.world().scenes().exists(cmd.name))
                         return true;
                     why = "unknown scene \"" + cmd.name + "\"";
                     return false;
                 },
             .run = [](Console& c, const ConsoleCommand& cmd) { return c.loadScene(cmd.name); }},
            {.word = "frames",
             .usage = "frames N",
             .parse = parseFrames,
             .run = [](Console& c, const ConsoleCommand& cmd) { return c.runFrames(cmd.count); }},
            {.word = "seconds",
             .usage = "seconds T",
             .parse = parseSeconds,
             .run =
                 [](Console& c, const ConsoleCommand& cmd) {
                     double elapsed = 0;
                     for (long long frames = 0; elapsed + 1e-6 < cmd.real; ++frames) {
                         // A tiny frame delta could still make a day of game time run for years.
                         if (frames == kConsoleMostFrames)
                             return error("this many seconds would take more than " +
                                          std::to_string(kConsoleMostFrames) +
                                          " frames at this frame delta");
                         if (!c.host_.runFrame())
                             return error(c.host_.stopReason());
                         float dt = c.host_.world().clock().unscaledDelta();
                         if (dt <= 0)
                             return error("frames take no time here, so seconds never pass");
                         elapsed += dt;
                     }
                     return ok();
                 }},
            {.word = "press",
             .usage = "press ACTION",
             .inDemo = true,
             .parse = parseName,
             .run =
                 [](Console& c, const ConsoleCommand& cmd) {
                     playerInput(c).setAction(cmd.name, true);
                     return ok();
                 }},
            {.word = "release",
             .usage = "release ACTION",
             .inDemo = true,
             .parse = parseName,
             .run =
                 [](Console& c, const ConsoleCommand& cmd) {
                     playerInput(c).setAction(cmd.name, false);
                     return ok();
                 }},
            {.word = "tap",
             .usage = "tap ACTION",
             .parse = parseName,
             .run =
                 [](Console& c, const ConsoleCommand& cmd) {
                     ActionPlayer& p = playerInput(c);
                     p.setAction(cmd.name, true);
                     ConsoleResult r = c.runFrames(1);
                     if (!r.ok())
                         return r;
                     p.setAction(cmd.name, false);
                     return c.runFrames(1);
                 }},
            {.word = "axis",
             .usage = "axis NAME VALUE",
             .inDemo = true,
             .parse = parseAxis,
             .run =
                 [](Console& c, const ConsoleCommand& cmd) {
                     playerInput(c).setAxis(cmd.name, static_cast<float>(cmd.real));
                     return ok();
                 }},
            {.word = "key",
             .usage = "key KEY down|up",
             .inDemo = true,
             .parse = parseKey,
             .check = checkKey,
             .run =
                 [](Console& c, const ConsoleCommand& cmd) {
                     ActionInput::of(c.host_.world()).setKey(cmd.name, cmd.down);
                     return ok();
                 }},
            {.word = "call",
             .usage = "call Class.Operation",
             .inDemo = true,
             .parse = parseCall,
             .check = checkCall,
             .run = [](Console& c,
                       const ConsoleCommand& cmd) { return noted(c, cmd, c.call(cmd.name)); }},
            {.word = "send",
             .usage = "send TAG MESSAGE [ARG]",
             .inDemo = true,
             .parse = parseSend,
             .check = checkSend,
             .run =
                 [](Console& c, const ConsoleCommand& cmd) {
                     c.noteState(cmd);
                     return c.send(cmd);
                 }},
            {.word = "teleport",
             .usage = "teleport X Y Z | teleport TAG",
             .inDemo = true,
             .parse = parseTeleport,
             .run = [](Console& c,
                       const ConsoleCommand& cmd) { return noted(c, cmd, c.teleport(cmd)); }},
            {.word = "aim",
             .usage = "aim TAG",
             .inDemo = true,
             .parse = parseName,
             .run = [](Console& c,
                       const ConsoleCommand& cmd) { return noted(c, cmd, c.aim(cmd.name)); }},
            {.word = "dump",
             .usage = "dump [FILE]",
             .parse = parseDump,
             .run =
                 [](Console& c, const ConsoleCommand& cmd) {
                     // One line on the console; a file is laid out for reading and diffing.
                     World& world = c.host_.world();
                     if (cmd.name.empty()) {
                         c.print(dumpState(world).dump());
                         return ok();
                     }
                     std::ofstream file(cmd.name, std::ios::binary | std::ios::trunc);
                     file << dumpState(world).dump(2) << '\n';
                     file.close();
                     if (!file)
                         return error("cannot write \"" + cmd.name + "\"");
                     return ok();
                 }},
            {.word = "text",
             .usage = "text REF",
             .parse = parseField,
             .check = [](const Console& c, const ConsoleCommand& cmd,
                         std::string& why) { return c.checkRef(cmd.name, true, why); },
             .run =
                 [](Console& c, const ConsoleCommand& cmd) {
                     std::string text, why;
                     if (!c.readLabel(cmd.name, text, why))
                         return error(why);
                     c.print("text " + cmd.name + " = " + ConsoleValue::ofText(text).toString());
                     return ok();
                 }},
            {.word = "shown",
             .usage = "shown REF",
             .parse = parseField,
             .check = [](const Console& c, const ConsoleCommand& cmd,
                         std::string& why) { return c.checkRef(cmd.name, false, why); },
             .run =
                 [](Console& c, const ConsoleCommand& cmd) {
                     bool shown = false;
                     std::string why;
                     if (!c.readShown(cmd.name, shown, why))
                         return error(why);
                     c.print("shown " + cmd.name + " = " + (shown ? "true" : "false"));
                     return ok();
                 }},
            {.word = "expect",
             .usage = "expect LHS OP RHS | expect log \"TEXT\" | expect nolog \"TEXT\"",
             .parse = parseExpect,
             .check =
                 [](const Console& c, const ConsoleCommand& cmd, std::string& why) {
                     switch (cmd.subject) {
                         case Subject::Field:
                             return checkField(c, cmd, false, why);
                         case Subject::Played:
                             if (c.host_.world().scenes().clipExists(cmd.name))
                                 return true;
                             why = "unknown clip \"" + cmd.name + "\"";
                             return false;
                         case Subject::Text:
                         case Subject::Shown:
                             return c.checkRef(cmd.name, cmd.subject == Subject::Text, why);
                         default:
                             return true;
                     }
                 },
             .run = [](Console& c, const ConsoleCommand& cmd) { return c.expect(cmd); }},
            {.word = "clearlog",
             .usage = "clearlog",
             .parse = parseNothing,
             .run =
                 [](Console& c, const ConsoleCommand&) {
                     c.clearLog();
                     return ok();
                 }},
            {.word = "screenshot",
             .usage = "screenshot FILE",
             .readsFrames = true,
             .parse = parseName,
             .check =
                 [](const Console& c, const ConsoleCommand&, std::string& why) {
                     if (c.host_.canScreenshot())
                         return true;
                     why = "screenshot needs a windowed run";
                     return false;
                 },
             .run =
                 [](Console& c, const ConsoleCommand& cmd) {
                     std::string why;
                     if (!c.host_.screenshot(cmd.name, why))
                         return error(why);
                     return ok();
                 }},
            {.word = "quit",
             .usage = "quit",
             .inDemo = true,
             .parse = parseNothing,
             .run =
                 [](Console&, const ConsoleCommand&) {
                     return ConsoleResult{Status::Quit, {}};
                 }},
        };
        return table;
    }
};

// The whole word has to match, in the same case: `Frames` and `frame` both give null. The first
// match wins, so a second row with the same word would not be reached.
const ConsoleVerb* findConsoleVerb(std::string_view word) {
    for (const ConsoleVerb& v : ConsoleVerbTable::rows())
        if (word == v.word)
            return &v;
    return nullptr;
}

}  // namespace wattle

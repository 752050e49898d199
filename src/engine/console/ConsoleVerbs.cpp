#include "engine/console/ConsoleVerbs.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <vector>

#include "engine/console/ConsoleVerbSteps.h"
#include "engine/console/FieldValues.h"
#include "engine/console/GameWords.h"
#include "engine/console/StateDump.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/ActionInput.h"
#include "platform/files/Files.h"

namespace wattle {

using namespace console_steps;

namespace {

using Status = ConsoleResult::Status;

ConsoleResult ok() {
    return {};
}
// Reasons echo what was typed, so a huge line is cut to keep the error one short line.
ConsoleResult error(std::string why) {
    return {Status::Error, cutReason(std::move(why))};
}

}  // namespace

// The rows, written against what the console acts on (fields, references, frames).
struct ConsoleVerbTable {
    // A field `set` writes or `expect` compares: it exists, is one value, and fits the value.
    static Result<> checkField(const ConsoleTarget& c, const ConsoleCommand& cmd, bool setting) {
        Result<ConsoleTarget::Place> place = c.findPlace(cmd.name);
        if (!place)
            return fail(place.error());
        if (place->field && place->field->array)
            return fail(cmd.name + (setting ? " is a list; the console sets single values"
                                            : " is a list; expect compares single values"));
        bool ordered = cmd.op != CompareOp::Equal && cmd.op != CompareOp::NotEqual;
        Result<> fit = fits(place->staticField ? place->staticField->kind : place->field->kind,
                            *cmd.value, setting, setting ? false : ordered);
        if (!fit)
            return fail(cmd.name + " " + fit.error());
        return {};
    }

    // The input of the player the console plays as.
    static ActionPlayer& playerInput(ConsoleTarget& c) {
        return ActionInput::of(c.host().world()).player(gameWords().playerHandle);
    }

    // Runs `run` and, when it worked, lets a demo recording repeat the command.
    static ConsoleResult noted(ConsoleTarget& c, const ConsoleCommand& cmd, ConsoleResult r) {
        if (r.ok())
            c.noteState(cmd);
        return r;
    }

    // World state, values and scenes, and the passing of time.
    static std::vector<ConsoleVerb> stateRows() {
        return {
            {.word = "seed",
             .usage = "seed N",
             .inDemo = true,
             .parse = parseSeed,
             .run =
                 [](ConsoleTarget& c, const ConsoleCommand& cmd) {
                     c.host().world().random().setSeed(static_cast<std::uint32_t>(cmd.count));
                     return noted(c, cmd, ok());
                 }},
            {.word = "set",
             .usage = "set NAME VALUE",
             .inDemo = true,
             .parse = parseSet,
             .check = [](const ConsoleTarget& c,
                         const ConsoleCommand& cmd) { return checkField(c, cmd, true); },
             .run =
                 [](ConsoleTarget& c, const ConsoleCommand& cmd) {
                     Result<ConsoleTarget::Place> place = c.findPlace(cmd.name);
                     if (!place)
                         return error(place.error());
                     Result<void*> at = c.address(*place, cmd.name);
                     if (!at)
                         return error(at.error());
                     FieldKind kind =
                         place->staticField ? place->staticField->kind : place->field->kind;
                     if (Result<> written = writeScalar(kind, *at, *cmd.value); !written)
                         return error(cmd.name + " " + written.error());
                     return noted(c, cmd, ok());
                 }},
            {.word = "get",
             .usage = "get NAME",
             .parse = parseField,
             .check = [](const ConsoleTarget& c, const ConsoleCommand& cmd) -> Result<> {
                 if (Result<ConsoleTarget::Place> place = c.findPlace(cmd.name); !place)
                     return fail(place.error());
                 return {};
             },
             .run =
                 [](ConsoleTarget& c, const ConsoleCommand& cmd) {
                     Result<ConsoleTarget::Place> found = c.findPlace(cmd.name);
                     if (!found)
                         return error(found.error());
                     const ConsoleTarget::Place& place = *found;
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
             .check = [](const ConsoleTarget& c, const ConsoleCommand& cmd) -> Result<> {
                 if (c.host().world().scenes().exists(cmd.name))
                     return {};
                 return fail("unknown scene \"" + cmd.name + "\"");
             },
             .run = [](ConsoleTarget& c,
                       const ConsoleCommand& cmd) { return c.loadScene(cmd.name); }},
            {.word = "frames",
             .usage = "frames N",
             .parse = parseFrames,
             .run = [](ConsoleTarget& c,
                       const ConsoleCommand& cmd) { return c.runFrames(cmd.count); }},
            {.word = "seconds",
             .usage = "seconds T",
             .parse = parseSeconds,
             .run =
                 [](ConsoleTarget& c, const ConsoleCommand& cmd) {
                     double elapsed = 0;
                     for (long long frames = 0; elapsed + 1e-6 < cmd.real; ++frames) {
                         // A tiny frame delta could still make a day of game time run for years.
                         if (frames == kConsoleMostFrames)
                             return error("this many seconds would take more than " +
                                          std::to_string(kConsoleMostFrames) +
                                          " frames at this frame delta");
                         if (!c.host().runFrame())
                             return error(c.host().stopReason());
                         float dt = c.host().world().clock().unscaledDelta();
                         if (dt <= 0)
                             return error("frames take no time here, so seconds never pass");
                         elapsed += dt;
                     }
                     return ok();
                 }},
        };
    }

    // The player's input, and commands that act in the world.
    static std::vector<ConsoleVerb> inputRows() {
        return {
            {.word = "press",
             .usage = "press ACTION",
             .inDemo = true,
             .parse = parseName,
             .run =
                 [](ConsoleTarget& c, const ConsoleCommand& cmd) {
                     playerInput(c).setAction(cmd.name, true);
                     return ok();
                 }},
            {.word = "release",
             .usage = "release ACTION",
             .inDemo = true,
             .parse = parseName,
             .run =
                 [](ConsoleTarget& c, const ConsoleCommand& cmd) {
                     playerInput(c).setAction(cmd.name, false);
                     return ok();
                 }},
            {.word = "tap",
             .usage = "tap ACTION",
             .parse = parseName,
             .run =
                 [](ConsoleTarget& c, const ConsoleCommand& cmd) {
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
                 [](ConsoleTarget& c, const ConsoleCommand& cmd) {
                     playerInput(c).setAxis(cmd.name, static_cast<float>(cmd.real));
                     return ok();
                 }},
            {.word = "key",
             .usage = "key KEY down|up",
             .inDemo = true,
             .parse = parseKey,
             .check = checkKey,
             .run =
                 [](ConsoleTarget& c, const ConsoleCommand& cmd) {
                     ActionInput::of(c.host().world()).setKey(cmd.name, cmd.down);
                     return ok();
                 }},
            {.word = "call",
             .usage = "call Class.Operation",
             .inDemo = true,
             .parse = parseCall,
             .check = checkCall,
             .run = [](ConsoleTarget& c,
                       const ConsoleCommand& cmd) { return noted(c, cmd, c.call(cmd.name)); }},
            {.word = "send",
             .usage = "send TAG MESSAGE [ARG]",
             .inDemo = true,
             .parse = parseSend,
             .check = checkSend,
             .run =
                 [](ConsoleTarget& c, const ConsoleCommand& cmd) {
                     c.noteState(cmd);
                     return c.send(cmd);
                 }},
            {.word = "teleport",
             .usage = "teleport X Y Z | teleport TAG",
             .inDemo = true,
             .parse = parseTeleport,
             .run = [](ConsoleTarget& c,
                       const ConsoleCommand& cmd) { return noted(c, cmd, c.teleport(cmd)); }},
            {.word = "aim",
             .usage = "aim TAG",
             .inDemo = true,
             .parse = parseName,
             .run = [](ConsoleTarget& c,
                       const ConsoleCommand& cmd) { return noted(c, cmd, c.aim(cmd.name)); }},
        };
    }

    // Inspection and expectations.
    static std::vector<ConsoleVerb> inspectionRows() {
        return {
            {.word = "dump",
             .usage = "dump [FILE]",
             .parse = parseDump,
             .run =
                 [](ConsoleTarget& c, const ConsoleCommand& cmd) {
                     // One line on the console; a file is laid out for reading and diffing.
                     World& world = c.host().world();
                     if (cmd.name.empty()) {
                         c.print(dumpState(world).dump());
                         return ok();
                     }
                     std::string why;
                     if (!writeOutputFile(cmd.name, dumpState(world).dump(2) + '\n', why))
                         return error("cannot write \"" + cmd.name + "\": " +
                                      (why.starts_with(cmd.name + " ")
                                           ? why.substr(cmd.name.size() + 1)
                                           : why));
                     return ok();
                 }},
            {.word = "text",
             .usage = "text REF",
             .parse = parseField,
             .check = [](const ConsoleTarget& c, const ConsoleCommand& cmd) -> Result<> {
                 return c.checkRef(cmd.name, true);
             },
             .run =
                 [](ConsoleTarget& c, const ConsoleCommand& cmd) {
                     Result<std::string> text = c.readLabel(cmd.name);
                     if (!text)
                         return error(text.error());
                     c.print("text " + cmd.name + " = " + ConsoleValue::ofText(*text).toString());
                     return ok();
                 }},
            {.word = "shown",
             .usage = "shown REF",
             .parse = parseField,
             .check = [](const ConsoleTarget& c, const ConsoleCommand& cmd) -> Result<> {
                 return c.checkRef(cmd.name, false);
             },
             .run =
                 [](ConsoleTarget& c, const ConsoleCommand& cmd) {
                     Result<bool> shown = c.readShown(cmd.name);
                     if (!shown)
                         return error(shown.error());
                     c.print("shown " + cmd.name + " = " + (*shown ? "true" : "false"));
                     return ok();
                 }},
            {.word = "expect",
             .usage = "expect LHS OP RHS | expect log \"TEXT\" | expect nolog \"TEXT\"",
             .parse = parseExpect,
             .check = [](const ConsoleTarget& c, const ConsoleCommand& cmd) -> Result<> {
                 switch (cmd.subject) {
                     case Subject::Field:
                         return checkField(c, cmd, false);
                     case Subject::Played:
                         if (c.host().world().scenes().clipExists(cmd.name))
                             return {};
                         return fail("unknown clip \"" + cmd.name + "\"");
                     case Subject::Text:
                     case Subject::Shown:
                         return c.checkRef(cmd.name, cmd.subject == Subject::Text);
                     default:
                         return {};
                 }
             },
             .run = [](ConsoleTarget& c, const ConsoleCommand& cmd) { return c.expect(cmd); }},
        };
    }

    // The log, screenshots and leaving.
    static std::vector<ConsoleVerb> sessionRows() {
        return {
            {.word = "clearlog",
             .usage = "clearlog",
             .parse = parseNothing,
             .run =
                 [](ConsoleTarget& c, const ConsoleCommand&) {
                     c.clearLog();
                     return ok();
                 }},
            {.word = "screenshot",
             .usage = "screenshot FILE",
             .readsFrames = true,
             .parse = parseName,
             .check = [](const ConsoleTarget& c, const ConsoleCommand&) -> Result<> {
                 if (c.host().canScreenshot())
                     return {};
                 return fail("screenshot needs a windowed run");
             },
             .run =
                 [](ConsoleTarget& c, const ConsoleCommand& cmd) {
                     if (Result<> shot = c.host().screenshot(cmd.name); !shot)
                         return error(shot.error());
                     return ok();
                 }},
            {.word = "help",
             .usage = "help",
             .parse = parseNothing,
             .run =
                 [](ConsoleTarget& c, const ConsoleCommand&) {
                     for (const ConsoleVerb& v : rows()) c.print(v.usage);
                     return ok();
                 }},
            {.word = "quit",
             .usage = "quit",
             .inDemo = true,
             .parse = parseNothing,
             .run =
                 [](ConsoleTarget&, const ConsoleCommand&) {
                     return ConsoleResult{Status::Quit, {}};
                 }},
        };
    }

    // One table, in the order the help lists the commands.
    static const std::vector<ConsoleVerb>& rows() {
        static const std::vector<ConsoleVerb> table = [] {
            std::vector<ConsoleVerb> all;
            for (auto part : {stateRows, inputRows, inspectionRows, sessionRows}) {
                std::vector<ConsoleVerb> piece = part();
                all.insert(all.end(), piece.begin(), piece.end());
            }
            return all;
        }();
        return table;
    }
};

const ConsoleVerb* findConsoleVerb(std::string_view word) {
    for (const ConsoleVerb& v : ConsoleVerbTable::rows())
        if (word == v.word)
            return &v;
    return nullptr;
}

std::optional<ConsoleCommand> parseConsoleLine(std::string_view text, int line,
                                               std::optional<ConsoleError>& error) {
    error.reset();
    std::vector<ConsoleWord> tokens;
    std::string source;
    auto refuse = [&](std::string why) -> std::optional<ConsoleCommand> {
        error = ConsoleError{line, cutReason(std::move(why))};
        return std::nullopt;
    };
    if (Result<> split = splitConsoleWords(text, tokens, source); !split)
        return refuse(split.error());
    if (tokens.empty())
        return std::nullopt;

    const ConsoleVerb* verb = tokens[0].quoted ? nullptr : findConsoleVerb(tokens[0].text);
    if (!verb)
        return refuse("unknown command " + (tokens[0].text.size() > 80
                                                ? shortForLog(tokens[0].text)
                                                : quoteConsoleWord(tokens[0].text)));

    ConsoleCommand cmd;
    cmd.verb = verb;
    cmd.line = line;
    cmd.source = source;
    ConsoleArgs args{{tokens.begin() + 1, tokens.end()}, verb->usage};
    if (Result<> parsed = verb->parse(args, cmd); !parsed)
        return refuse(parsed.error());
    return cmd;
}

bool parseConsoleScript(std::string_view text, std::vector<ConsoleCommand>& commands,
                        ConsoleError& error) {
    commands.clear();
    int line = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t nl = text.find('\n', start);
        std::string_view l =
            text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        ++line;
        std::optional<ConsoleError> e;
        if (auto cmd = parseConsoleLine(l, line, e))
            commands.push_back(std::move(*cmd));
        else if (e) {
            error = *e;
            return false;
        }
        if (nl == std::string_view::npos)
            break;
        start = nl + 1;
    }
    return true;
}

}  // namespace wattle

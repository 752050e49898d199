#pragma once
// The console: parses a typed line into a command, checks it against the game and runs it. The
// pieces come in one direction: the language (ConsoleParser.h), what commands act on
// (ConsoleTarget.h), the commands themselves, one row each (ConsoleVerbs.h), then this.
#include <string>
#include <string_view>

#include "engine/console/ConsoleParser.h"
#include "engine/console/ConsoleTarget.h"
#include "engine/console/ConsoleVerbs.h"

namespace wattle {

class Console : public ConsoleTarget {
public:
    using ConsoleTarget::ConsoleTarget;

    // Checks a parsed command against the game before it runs: fields, classes, operations,
    // messages, scenes, keys, clips and value kinds. Nothing is changed.
    Result<> check(const ConsoleCommand& command) const;
    // Runs a checked command.
    ConsoleResult execute(const ConsoleCommand& command);
    // Parses, checks and runs one typed line (the in-game console, demos).
    ConsoleResult executeLine(std::string_view line);
    // The same for the on-screen console: what the command printed (a `get`'s value) and its
    // message, one line each, as the console shows them. `quit` tells a quit command.
    std::string answerLine(std::string_view line, bool& quit);
};

}  // namespace wattle

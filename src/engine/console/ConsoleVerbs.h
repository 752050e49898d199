#pragma once
// The console's commands, each one row of one table (ConsoleVerbs.cpp): its word, its usage, how
// it is parsed, what is checked against the game before the first scene loads, and what it does.
// A new command is one new row.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/console/ConsoleParser.h"
#include "engine/console/ConsoleTarget.h"

namespace wattle {

struct ConsoleVerb {
    const char* word;
    const char* usage;
    // A demo may repeat it: it changes only the game's state (settings, fields, input, scenes)
    // or quits, and reads or writes no file.
    bool inDemo = false;
    // It reads the last drawn frame, so the run keeps its frames.
    bool readsFrames = false;
    // Fills the command from its arguments, or fails with the reason.
    Result<> (*parse)(const ConsoleArgs& args, ConsoleCommand& command) = nullptr;
    // Checks names, kinds and files against the game, changing nothing; null: nothing to check.
    Result<> (*check)(const ConsoleTarget& console, const ConsoleCommand& command) = nullptr;
    ConsoleResult (*run)(ConsoleTarget& console, const ConsoleCommand& command) = nullptr;
};

// The command with that word, or null.
const ConsoleVerb* findConsoleVerb(std::string_view word);

// One line, read by its command's parse step. Returns nothing for a blank or comment-only line;
// sets `error` when the line cannot be parsed.
std::optional<ConsoleCommand> parseConsoleLine(std::string_view text, int line,
                                               std::optional<ConsoleError>& error);

// A whole script; stops at the first line that cannot be parsed.
bool parseConsoleScript(std::string_view text, std::vector<ConsoleCommand>& commands,
                        ConsoleError& error);

}  // namespace wattle

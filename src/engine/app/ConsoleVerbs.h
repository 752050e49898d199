#pragma once
// The console's commands, each one row of one table (ConsoleVerbs.cpp): its word, its usage, how
// it is parsed, what is checked against the game before the first scene loads, and what it does.
// A new command is one new row.
#include <string>
#include <string_view>

#include "engine/app/Console.h"
#include "engine/app/ConsoleParser.h"

namespace wattle {

struct ConsoleVerb {
    const char* word;
    const char* usage;
    // A demo may repeat it: it changes only the game's state (settings, fields, input, scenes)
    // or quits, and reads or writes no file.
    bool inDemo = false;
    // It reads the last drawn frame, so the run keeps its frames.
    bool readsFrames = false;
    // Fills the command from its arguments; false with the reason.
    bool (*parse)(const ConsoleArgs& args, ConsoleCommand& command, std::string& error) = nullptr;
    // Checks names, kinds and files against the game, changing nothing; null: nothing to check.
    bool (*check)(const Console& console, const ConsoleCommand& command,
                  std::string& error) = nullptr;
    ConsoleResult (*run)(Console& console, const ConsoleCommand& command) = nullptr;
};

// The command with that word, or null.
const ConsoleVerb* findConsoleVerb(std::string_view word);

}  // namespace wattle

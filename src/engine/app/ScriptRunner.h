#pragma once
// Console scripts run from a file (`wattle --exec FILE`).
#include <string>
#include <vector>

#include "engine/console/ConsoleParser.h"
#include "engine/core/Result.h"

namespace wattle {

class Console;

struct ConsoleScript {
    std::string file;  // as named on the command line; error lines start with it
    std::vector<ConsoleCommand> commands;
};

// Reads and parses a script. A failure's message is "FILE:LINE: reason" (or "FILE: reason" when
// the file cannot be read).
Result<ConsoleScript> loadConsoleScript(const std::string& path);

// Checks every command against the game first, so a script that cannot run changes nothing;
// then runs them in order. Returns the exit status: 0 when every expectation held, 1 at the
// first failed expectation, 2 when a command cannot run; `message` then says
// "FILE:LINE: ...".
int runConsoleScript(Console& console, const ConsoleScript& script, std::string& message);

}  // namespace wattle

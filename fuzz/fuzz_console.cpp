// Console scripts: any bytes parse into commands or one error naming a line inside the script,
// and each parsed command's own text parses again to the same command.
#include "FuzzSupport.h"
#include "engine/console/ConsoleParser.h"
#include "engine/console/ConsoleVerbs.h"

using namespace wattle;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text = fuzz::asText(data, size);
    std::vector<ConsoleCommand> commands;
    ConsoleError error;
    if (!parseConsoleScript(text, commands, error)) {
        if (error.line < 1 || error.reason.empty())
            fuzz::broken("a script was refused without a line and a reason");
        return 0;
    }
    for (const ConsoleCommand& c : commands) {
        std::optional<ConsoleError> again;
        std::optional<ConsoleCommand> back = parseConsoleLine(c.source, c.line, again);
        if (!back || again)
            fuzz::broken("a parsed command's own text does not parse again");
        if (back->verb != c.verb || back->name != c.name || back->count != c.count)
            fuzz::broken("a parsed command's own text parses to another command");
    }
    return 0;
}

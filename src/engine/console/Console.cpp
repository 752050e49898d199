#include "engine/console/Console.h"

#include <optional>

namespace wattle {

Result<> Console::check(const ConsoleCommand& cmd) const {
    if (!cmd.verb->check)
        return {};
    // The reason echoes names as typed; a huge one is cut.
    if (Result<> checked = cmd.verb->check(*this, cmd); !checked)
        return fail(cutReason(checked.error()));
    return {};
}

ConsoleResult Console::execute(const ConsoleCommand& cmd) {
    return cmd.verb->run(*this, cmd);
}

ConsoleResult Console::executeLine(std::string_view line) {
    std::optional<ConsoleError> e;
    std::optional<ConsoleCommand> cmd = parseConsoleLine(line, 1, e);
    // Reasons echo what was typed, so a huge line is cut to keep the error one short line.
    if (!cmd)
        return e ? ConsoleResult{ConsoleResult::Status::Error, cutReason(e->reason)}
                 : ConsoleResult{};
    if (Result<> checked = check(*cmd); !checked)
        return {ConsoleResult::Status::Error, cutReason(checked.error())};
    return execute(*cmd);
}

std::string Console::answerLine(std::string_view line, bool& quit) {
    std::string shown;
    auto add = [&shown](const std::string& text) {
        if (!text.empty())
            shown += (shown.empty() ? "" : "\n") + text;
    };
    onPrint = add;
    ConsoleResult r = executeLine(line);
    onPrint = nullptr;
    quit = r.status == ConsoleResult::Status::Quit;
    add(r.message);
    return shown;
}

}  // namespace wattle

#include "engine/app/ScriptRunner.h"

#include "engine/app/App.h"
#include "engine/console/Console.h"
#include "platform/files/Files.h"

namespace wattle {

Result<ConsoleScript> loadConsoleScript(const std::string& path) {
    ConsoleScript script;
    script.file = path;
    FileRead read = readRegularFile(path, kMaxScriptFileBytes);
    if (!read.ok())
        return fail(path + ": cannot read the script (it " + read.why + ")");
    ConsoleError e;
    if (!parseConsoleScript(read.text, script.commands, e))
        return fail(path + ":" + std::to_string(e.line) + ": " + e.reason);
    return script;
}

int runConsoleScript(Console& console, const ConsoleScript& script, std::string& message) {
    auto where = [&](const ConsoleCommand& c) {
        return script.file + ":" + std::to_string(c.line) + ": ";
    };
    for (const ConsoleCommand& c : script.commands)
        if (Result<> checked = console.check(c); !checked) {
            message = where(c) + checked.error();
            return kExitBadInput;
        }
    for (const ConsoleCommand& c : script.commands) {
        ConsoleResult r = console.execute(c);
        switch (r.status) {
            case ConsoleResult::Status::Ok:
                break;
            case ConsoleResult::Status::Quit:
                return kExitOk;
            case ConsoleResult::Status::Failed:
                message = where(c) + r.message;
                return kExitExpectationFailed;
            case ConsoleResult::Status::Error:
                message = where(c) + r.message;
                return kExitBadInput;
        }
    }
    return kExitOk;
}

}  // namespace wattle

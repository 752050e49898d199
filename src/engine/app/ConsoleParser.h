#pragma once
// The console's language: one command a line, `#` starts a comment, arguments separated by
// spaces, double quotes around text (and around names with spaces: `axis "Move Horizontal" 1`).
// Parsing checks the shape of each command (its name, how many arguments, numbers that are
// numbers); names of fields, classes and scenes are checked by the console against the game.
//
// Commands (NAME: a GlobalVars field or Class.Field; REF: Class or Class.Field):
//   seed N | set NAME VALUE | get NAME | scene NAME | frames N | seconds T
//   press ACTION | release ACTION | tap ACTION | axis NAME VALUE | key KEY down|up
//   call Class.Operation | send TAG MESSAGE [ARG] | teleport X Y Z | teleport TAG | aim TAG
//   dump [FILE] | text REF | shown REF | clearlog | screenshot FILE | quit
//   expect LHS OP RHS, with LHS one of NAME, scene, timeScale, count TAG, played CLIP,
//     text REF, shown REF, and OP one of == != < <= > >=
//   expect log "TEXT" | expect nolog "TEXT"
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace wattle {

// The most one `frames` or `seconds` command runs: beyond them a typo (`seconds 1e30`) would
// keep a script running for days instead of ending it.
inline constexpr long long kConsoleMostFrames = 10'000'000;
inline constexpr double kConsoleMostSeconds = 24 * 60 * 60;  // a day of game time

// A literal as written in a command: an integer, a real, true/false, or text in quotes.
struct ConsoleValue {
    enum class Type { Integer, Real, Flag, Text };
    Type type = Type::Integer;
    long long integer = 0;
    double real = 0;  // also set for integers
    bool flag = false;
    std::string text;

    static ConsoleValue ofInteger(long long v);
    static ConsoleValue ofReal(double v);
    static ConsoleValue ofFlag(bool v);
    static ConsoleValue ofText(std::string v);
    bool isNumber() const { return type == Type::Integer || type == Type::Real; }
    // As the console prints it: 8, 2.5, true, "text".
    std::string toString() const;
};

enum class CommandKind {
    Seed,
    Set,
    Get,
    Scene,
    Frames,
    Seconds,
    Press,
    Release,
    Tap,
    Axis,
    Key,
    Call,
    Send,
    Teleport,     // to a point
    TeleportTag,  // onto the nearest object with a tag
    Aim,
    Dump,
    Text,
    Shown,
    Expect,
    ExpectLog,
    ExpectNoLog,
    ClearLog,
    Screenshot,
    Quit,
};

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };
const char* compareOpText(CompareOp op);

// What an expectation looks at.
enum class Subject { Field, Scene, TimeScale, Count, Played, Text, Shown };

struct ConsoleCommand {
    CommandKind kind = CommandKind::Quit;
    int line = 0;
    std::string source;  // the command as written, without its comment

    // The main name: NAME, ACTION, axis, KEY, Class.Operation, TAG, FILE, REF, CLIP, scene.
    std::string name;
    std::string message;                // send
    std::optional<ConsoleValue> value;  // set, expect (right side), send (argument)
    long long count = 0;                // frames, seed
    double real = 0;                    // seconds, axis value
    bool down = false;                  // key
    Vec3 point;                         // teleport to a point

    Subject subject = Subject::Field;  // expect
    std::string subjectText;           // the left side as written, for messages
    CompareOp op = CompareOp::Equal;
};

// The first problem of a line or script: which line and why.
struct ConsoleError {
    int line = 0;
    std::string reason;
};

// One line. Returns nothing for a blank or comment-only line; sets `error` when the line cannot
// be parsed.
std::optional<ConsoleCommand> parseConsoleLine(std::string_view text, int line,
                                               std::optional<ConsoleError>& error);

// A whole script; stops at the first line that cannot be parsed.
bool parseConsoleScript(std::string_view text, std::vector<ConsoleCommand>& commands,
                        ConsoleError& error);

// A console line as error and log lines echo it: in quotes, cut to 80 characters.
std::string shortForLog(std::string_view line);
// An error reason that echoes what was typed, cut as cutEchoedText cuts content.
std::string cutReason(std::string reason);

// Writes a name or text so that parsing gives it back: bare when it can be, else in quotes.
std::string quoteConsoleWord(std::string_view word);

}  // namespace wattle

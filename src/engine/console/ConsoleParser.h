#pragma once
// The console's language: one command a line, `#` starts a comment, arguments separated by
// spaces, double quotes around text (and around names with spaces: `axis "Move Horizontal" 1`).
// Parsing checks the shape of each command (its name, how many arguments, numbers that are
// numbers); names of fields, classes and scenes are checked by the console against the game.
//
// Each command is one row of the table in ConsoleVerbs.cpp: its word, usage, parse, check and
// run steps (README.md lists them for script writers). This file knows no command: it splits
// lines into words and reads the values a command's parse step asks for.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"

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

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };
const char* compareOpText(CompareOp op);

// What an expectation looks at; Log and NoLog look for a line logged (or not).
enum class Subject { Field, Scene, TimeScale, Count, Played, Text, Shown, Log, NoLog };

struct ConsoleVerb;  // the command table's row (ConsoleVerbs.h)

struct ConsoleCommand {
    const ConsoleVerb* verb = nullptr;  // which command, with its check and run steps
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
    bool toTag = false;                 // teleport onto the nearest object with the tag `name`

    Subject subject = Subject::Field;  // expect
    std::string subjectText;           // the left side as written, for messages
    CompareOp op = CompareOp::Equal;
};

// A word of a command as typed: its text, and whether it stood in quotes.
struct ConsoleWord {
    std::string text;
    bool quoted = false;
};

// A command's arguments (the words after its name), for the command's own parse step.
struct ConsoleArgs {
    std::vector<ConsoleWord> words;
    std::string_view usage;
    std::size_t size() const { return words.size(); }
    bool empty() const { return words.empty(); }
    const ConsoleWord& operator[](std::size_t i) const { return words[i]; }
    // "wrong number of arguments; usage: ..." unless there are `n`.
    Result<> count(std::size_t n) const;
    Result<> wrongCount() const;
};

// The pieces a parse step reads arguments with; each failure says what is wrong.
bool parseInteger(const std::string& s, long long& out);  // no message: callers word their own
Result<ConsoleValue> parseValue(const ConsoleWord& w);
// A real that fits a 32-bit real (positions, axes, times).
Result<double> parseNumber(const ConsoleWord& w);
// NAME or Class.Field: `minParts` 2 requires the dotted form, `maxParts` 1 refuses it.
Result<> checkDotted(const std::string& name, int minParts, int maxParts);
// "Class.Field" as {"Class", "Field"}; a bare name as {name, ""}.
std::pair<std::string, std::string> splitDotted(const std::string& name);
Result<CompareOp> parseCompareOp(const ConsoleWord& w);

// The first problem of a line or script: which line and why.
struct ConsoleError {
    int line = 0;
    std::string reason;
};

// Splits a line into words; fills `source` with the line up to its comment, trimmed.
Result<> splitConsoleWords(std::string_view line, std::vector<ConsoleWord>& out,
                           std::string& source);

// A console line as error and log lines echo it: in quotes, cut to 80 characters.
std::string shortForLog(std::string_view line);
// An error reason that echoes what was typed, cut as cutEchoedText cuts content.
std::string cutReason(std::string reason);

// Writes a name or text so that parsing gives it back: bare when it can be, else in quotes.
std::string quoteConsoleWord(std::string_view word);

}  // namespace wattle

#include "engine/app/ConsoleParser.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/SceneFile.h"

namespace wattle {

ConsoleValue ConsoleValue::ofInteger(long long v) {
    ConsoleValue c;
    c.type = Type::Integer;
    c.integer = v;
    // Filled in as well, so an integer can be compared with a real without a conversion at the
    // comparison.
    c.real = static_cast<double>(v);
    return c;
}
ConsoleValue ConsoleValue::ofReal(double v) {
    ConsoleValue c;
    c.type = Type::Real;
    c.real = v;
    return c;
}
ConsoleValue ConsoleValue::ofFlag(bool v) {
    ConsoleValue c;
    c.type = Type::Flag;
    c.flag = v;
    return c;
}
ConsoleValue ConsoleValue::ofText(std::string v) {
    ConsoleValue c;
    c.type = Type::Text;
    c.text = std::move(v);
    return c;
}

// Writes the form that parseValue reads, so a printed value can be typed back in.
std::string ConsoleValue::toString() const {
    switch (type) {
        case Type::Integer:
            return std::to_string(integer);
        case Type::Real: {
            char buf[64];
            // to_chars gives the shortest digits that read back as the same double, whatever the
            // locale: 0.1 prints as 0.1. A whole real such as 3.0 prints as 3, which parses back
            // as an integer.
            auto r = std::to_chars(buf, buf + sizeof buf, real);
            return std::string(buf, r.ptr);
        }
        case Type::Flag:
            return flag ? "true" : "false";
        case Type::Text: {
            std::string out = "\"";
            for (char c : text) {
                // These are the two characters tokenize unescapes inside quotes, so a"b is written
                // "a\"b" and reads back unchanged.
                if (c == '"' || c == '\\')
                    out += '\\';
                out += c;
            }
            return out + "\"";
        }
    }
    return {};
}

// The same spellings as in parseCompareOp's table; a new operator has to be added to both.
const char* compareOpText(CompareOp op) {
    switch (op) {
        case CompareOp::Equal:
            return "==";
        case CompareOp::NotEqual:
            return "!=";
        case CompareOp::Less:
            return "<";
        case CompareOp::LessEqual:
            return "<=";
        case CompareOp::Greater:
            return ">";
        case CompareOp::GreaterEqual:
            return ">=";
    }
    return "?";
}

std::string shortForLog(std::string_view line) {
    constexpr std::size_t kMax = 80;  // characters; a log line stays one readable line
    if (line.size() <= kMax)
        return "\"" + std::string(line) + "\"";
    return "\"" + std::string(line.substr(0, kMax)) + "...\" (" + std::to_string(line.size()) +
           " characters)";
}

std::string cutReason(std::string reason) {
    return cutEchoedText(std::move(reason));
}

// Leaves a word bare only if it has none of the characters that matter to quoting. An empty word
// must be quoted, or it would vanish from the line.
std::string quoteConsoleWord(std::string_view word) {
    bool bare = !word.empty();
    for (char c : word)
        if (c == ' ' || c == '\t' || c == '"' || c == '#' || c == '\\')
            bare = false;
    if (bare)
        return std::string(word);
    return ConsoleValue::ofText(std::string(word)).toString();
}

namespace {

struct Token {
    std::string text;
    bool quoted = false;
};

// Splits a line into words; fills `source` with the line up to its comment, trimmed.
bool tokenize(std::string_view line, std::vector<Token>& out, std::string& source,
              std::string& error) {
    std::size_t i = 0, end = line.size();
    std::size_t lastChar = 0;  // one past the last character that is not a comment or blank
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (i < end) {
        char c = line[i];
        if (isSpace(c)) {
            ++i;
            continue;
        }
        if (c == '#')
            break;
        Token t;
        if (c == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < end) {
                char d = line[i++];
                if (d == '\\' && i < end && (line[i] == '"' || line[i] == '\\')) {
                    t.text += line[i++];
                } else if (d == '"') {
                    closed = true;
                    break;
                } else {
                    t.text += d;
                }
            }
            if (!closed) {
                error = "text without its closing \"";
                return false;
            }
            if (i < end && !isSpace(line[i]) && line[i] != '#') {
                error = "a space must follow the closing \" of " + quoteConsoleWord(t.text);
                return false;
            }
        } else {
            while (i < end && !isSpace(line[i]) && line[i] != '#') {
                if (line[i] == '"') {
                    error = "a \" inside the word \"" + t.text + "\"; put the whole text in quotes";
                    return false;
                }
                t.text += line[i++];
            }
        }
        lastChar = i;
        out.push_back(std::move(t));
    }
    std::size_t first = 0;
    while (first < lastChar && isSpace(line[first])) ++first;
    source = std::string(line.substr(first, lastChar - first));
    return true;
}

bool parseInteger(const std::string& s, long long& out) {
    if (s.empty())
        return false;
    const char* b = s.data();
    const char* e = b + s.size();
    // from_chars does not take a leading plus, so it is stepped over here.
    if (*b == '+')
        ++b;
    if (b == e)
        return false;
    auto r = std::from_chars(b, e, out);
    // The whole word has to be used up: 12a stops at the a and is refused, as is a number too
    // large for the type. `out` means something only when this returns true.
    return r.ec == std::errc() && r.ptr == e;
}

bool parseReal(const std::string& s, double& out) {
    if (s.empty())
        return false;
    const char* b = s.data();
    const char* e = b + s.size();
    if (*b == '+')
        ++b;
    if (b == e || (*b != '-' && *b != '.' && (*b < '0' || *b > '9')))
        return false;  // no "inf" or "nan"
    auto r = std::from_chars(b, e, out);
    // The finite test also catches "-inf", which gets past the first-character test because of its
    // minus sign.
    return r.ec == std::errc() && r.ptr == e && std::isfinite(out);
}

bool parseValue(const Token& t, ConsoleValue& out, std::string& error) {
    if (t.quoted) {
        out = ConsoleValue::ofText(t.text);
        return true;
    }
    if (t.text == "true" || t.text == "false") {
        out = ConsoleValue::ofFlag(t.text == "true");
        return true;
    }
    long long i = 0;
    if (parseInteger(t.text, i)) {
        out = ConsoleValue::ofInteger(i);
        return true;
    }
    double d = 0;
    if (parseReal(t.text, d)) {
        out = ConsoleValue::ofReal(d);
        return true;
    }
    error = "\"" + t.text + "\" is not a number, true/false or text in quotes";
    return false;
}

// Positions, axes and times end up in 32-bit reals: a number beyond their range is refused
// rather than turned into infinity.
bool parseNumber(const Token& t, double& out, std::string& error) {
    if (t.quoted || !parseReal(t.text, out)) {
        error = quoteConsoleWord(t.text) + " is not a number";
        return false;
    }
    if (std::fabs(out) > std::numeric_limits<float>::max()) {
        error = t.text + " is beyond the range of a real";
        return false;
    }
    return true;
}

// NAME or Class.Field; `parts` 1 allows only the bare form, 2 requires the dotted one.
bool checkDotted(const std::string& name, int minParts, int maxParts, std::string& error) {
    std::size_t dots = 0;
    for (char c : name) dots += c == '.';
    std::size_t dot = name.find('.');
    if (dots > 1 || (dots == 1 && (dot == 0 || dot + 1 == name.size()))) {
        error = "\"" + name + "\" is not a name or Class.Field";
        return false;
    }
    int parts = static_cast<int>(dots) + 1;
    if (parts < minParts || parts > maxParts) {
        error = "\"" + name + "\" must be written Class.Name";
        return false;
    }
    return true;
}

struct Usage {
    const char* word;
    CommandKind kind;
    const char* usage;
};
constexpr Usage kUsages[] = {
    {"seed", CommandKind::Seed, "seed N"},
    {"set", CommandKind::Set, "set NAME VALUE"},
    {"get", CommandKind::Get, "get NAME"},
    {"scene", CommandKind::Scene, "scene NAME"},
    {"frames", CommandKind::Frames, "frames N"},
    {"seconds", CommandKind::Seconds, "seconds T"},
    {"press", CommandKind::Press, "press ACTION"},
    {"release", CommandKind::Release, "release ACTION"},
    {"tap", CommandKind::Tap, "tap ACTION"},
    {"axis", CommandKind::Axis, "axis NAME VALUE"},
    {"key", CommandKind::Key, "key KEY down|up"},
    {"call", CommandKind::Call, "call Class.Operation"},
    {"send", CommandKind::Send, "send TAG MESSAGE [ARG]"},
    {"teleport", CommandKind::Teleport, "teleport X Y Z | teleport TAG"},
    {"aim", CommandKind::Aim, "aim TAG"},
    {"dump", CommandKind::Dump, "dump [FILE]"},
    {"text", CommandKind::Text, "text REF"},
    {"shown", CommandKind::Shown, "shown REF"},
    {"expect", CommandKind::Expect,
     "expect LHS OP RHS | expect log \"TEXT\" | expect nolog \"TEXT\""},
    {"clearlog", CommandKind::ClearLog, "clearlog"},
    {"screenshot", CommandKind::Screenshot, "screenshot FILE"},
    {"quit", CommandKind::Quit, "quit"},
};

bool parseOp(const Token& t, CompareOp& op, std::string& error) {
    static constexpr std::pair<const char*, CompareOp> ops[] = {
        {"==", CompareOp::Equal},     {"!=", CompareOp::NotEqual}, {"<", CompareOp::Less},
        {"<=", CompareOp::LessEqual}, {">", CompareOp::Greater},   {">=", CompareOp::GreaterEqual},
    };
    if (!t.quoted)
        for (auto& [text, o] : ops)
            if (t.text == text) {
                op = o;
                return true;
            }
    error = "unknown comparison " + quoteConsoleWord(t.text) + "; use == != < <= > or >=";
    return false;
}

bool parseExpect(const std::vector<Token>& a, ConsoleCommand& cmd, const char* usage,
                 std::string& error) {
    auto wrongCount = [&] {
        error = "wrong number of arguments; usage: " + std::string(usage);
        return false;
    };
    if (a.empty())
        return wrongCount();
    const std::string& head = a[0].text;
    if (!a[0].quoted && (head == "log" || head == "nolog")) {
        if (a.size() != 2)
            return wrongCount();
        if (!a[1].quoted) {
            error = "expect " + head + " takes the line in double quotes";
            return false;
        }
        cmd.kind = head == "log" ? CommandKind::ExpectLog : CommandKind::ExpectNoLog;
        cmd.name = a[1].text;
        cmd.subjectText = head;
        return true;
    }
    std::size_t lhs = 1;
    if (!a[0].quoted) {
        if (head == "count")
            cmd.subject = Subject::Count, lhs = 2;
        else if (head == "played")
            cmd.subject = Subject::Played, lhs = 2;
        else if (head == "text")
            cmd.subject = Subject::Text, lhs = 2;
        else if (head == "shown")
            cmd.subject = Subject::Shown, lhs = 2;
        else if (head == "scene")
            cmd.subject = Subject::Scene;
        else if (head == "timeScale")
            cmd.subject = Subject::TimeScale;
    }
    if (a.size() != lhs + 2)
        return wrongCount();
    if (lhs == 2) {
        cmd.name = a[1].text;
        cmd.subjectText = head + " " + quoteConsoleWord(cmd.name);
        if ((cmd.subject == Subject::Text || cmd.subject == Subject::Shown) &&
            !checkDotted(cmd.name, 1, 2, error))
            return false;
    } else {
        cmd.name = head;
        cmd.subjectText = quoteConsoleWord(head);
        if (cmd.subject == Subject::Field && !checkDotted(cmd.name, 1, 2, error))
            return false;
    }
    if (!parseOp(a[lhs], cmd.op, error))
        return false;
    ConsoleValue v;
    if (!parseValue(a[lhs + 1], v, error))
        return false;
    cmd.value = v;

    // What each subject can be compared with; fields are checked against their kind later.
    bool ordered = cmd.op != CompareOp::Equal && cmd.op != CompareOp::NotEqual;
    switch (cmd.subject) {
        case Subject::Count:
        case Subject::Played:
        case Subject::TimeScale:
            if (!v.isNumber()) {
                error = cmd.subjectText + " is a number; got " + v.toString();
                return false;
            }
            break;
        case Subject::Shown:
            if (v.type != ConsoleValue::Type::Flag || ordered) {
                error = cmd.subjectText + " is true or false: use == or != with true or false";
                return false;
            }
            break;
        case Subject::Text:
        case Subject::Scene:
            if (v.type != ConsoleValue::Type::Text || ordered) {
                error = cmd.subjectText + " is text: use == or != with text in double quotes";
                return false;
            }
            break;
        case Subject::Field:
            break;
    }
    return true;
}

}  // namespace

std::optional<ConsoleCommand> parseConsoleLine(std::string_view text, int line,
                                               std::optional<ConsoleError>& error) {
    error.reset();
    std::vector<Token> tokens;
    std::string source, reason;
    auto fail = [&](std::string why) -> std::optional<ConsoleCommand> {
        error = ConsoleError{line, cutReason(std::move(why))};
        return std::nullopt;
    };
    if (!tokenize(text, tokens, source, reason))
        return fail(reason);
    if (tokens.empty())
        return std::nullopt;

    const Usage* usage = nullptr;
    if (!tokens[0].quoted)
        for (const Usage& u : kUsages)
            if (tokens[0].text == u.word)
                usage = &u;
    if (!usage)
        return fail("unknown command " + (tokens[0].text.size() > 80
                                              ? shortForLog(tokens[0].text)
                                              : quoteConsoleWord(tokens[0].text)));

    ConsoleCommand cmd;
    cmd.kind = usage->kind;
    cmd.line = line;
    cmd.source = source;
    std::vector<Token> a(tokens.begin() + 1, tokens.end());
    auto wrongCount = [&] {
        return fail("wrong number of arguments; usage: " + std::string(usage->usage));
    };
    auto need = [&](std::size_t n) { return a.size() == n; };

    switch (cmd.kind) {
        case CommandKind::Seed: {
            if (!need(1))
                return wrongCount();
            long long n = 0;
            if (a[0].quoted || !parseInteger(a[0].text, n) || n < 0 ||
                n > std::numeric_limits<std::uint32_t>::max())
                return fail("the seed must be a whole number from 0 to 4294967295, not " +
                            quoteConsoleWord(a[0].text));
            cmd.count = n;
            break;
        }
        case CommandKind::Set: {
            if (!need(2))
                return wrongCount();
            cmd.name = a[0].text;
            if (!checkDotted(cmd.name, 1, 2, reason))
                return fail(reason);
            ConsoleValue v;
            if (!parseValue(a[1], v, reason))
                return fail(reason);
            cmd.value = v;
            break;
        }
        case CommandKind::Get:
            if (!need(1))
                return wrongCount();
            cmd.name = a[0].text;
            if (!checkDotted(cmd.name, 1, 2, reason))
                return fail(reason);
            break;
        case CommandKind::Scene:
        case CommandKind::Press:
        case CommandKind::Release:
        case CommandKind::Tap:
        case CommandKind::Aim:
        case CommandKind::Screenshot:
            if (!need(1))
                return wrongCount();
            cmd.name = a[0].text;
            if (cmd.name.empty())
                return fail("the name is empty");
            break;
        case CommandKind::Frames: {
            if (!need(1))
                return wrongCount();
            long long n = 0;
            if (a[0].quoted || !parseInteger(a[0].text, n) || n < 0)
                return fail("frames takes a whole number of frames, not " +
                            quoteConsoleWord(a[0].text));
            if (n > kConsoleMostFrames)
                return fail("frames runs at most " + std::to_string(kConsoleMostFrames) +
                            " frames at once, not " + a[0].text);
            cmd.count = n;
            break;
        }
        case CommandKind::Seconds: {
            if (!need(1))
                return wrongCount();
            if (!parseNumber(a[0], cmd.real, reason))
                return fail(reason);
            if (cmd.real < 0)
                return fail("seconds cannot run backwards: " + a[0].text);
            if (cmd.real > kConsoleMostSeconds)
                return fail("seconds runs at most " + std::to_string(int(kConsoleMostSeconds)) +
                            " seconds (a day) at once, not " + a[0].text);
            break;
        }
        case CommandKind::Axis: {
            if (!need(2))
                return wrongCount();
            cmd.name = a[0].text;
            if (!parseNumber(a[1], cmd.real, reason))
                return fail(reason);
            break;
        }
        case CommandKind::Key: {
            if (!need(2))
                return wrongCount();
            cmd.name = a[0].text;
            if (a[1].quoted || (a[1].text != "down" && a[1].text != "up"))
                return fail("a key goes down or up, not " + quoteConsoleWord(a[1].text));
            cmd.down = a[1].text == "down";
            break;
        }
        case CommandKind::Call:
            if (!need(1))
                return wrongCount();
            cmd.name = a[0].text;
            if (!checkDotted(cmd.name, 2, 2, reason))
                return fail(reason);
            break;
        case CommandKind::Send: {
            if (a.size() != 2 && a.size() != 3)
                return wrongCount();
            cmd.name = a[0].text;
            cmd.message = a[1].text;
            if (a.size() == 3) {
                ConsoleValue v;
                if (!parseValue(a[2], v, reason) || !v.isNumber())
                    return fail("a message argument is an integer or a real, not " +
                                quoteConsoleWord(a[2].text));
                cmd.value = v;
            }
            break;
        }
        case CommandKind::Teleport: {
            if (a.size() == 1) {
                cmd.kind = CommandKind::TeleportTag;
                cmd.name = a[0].text;
                break;
            }
            if (!need(3))
                return wrongCount();
            double xyz[3];
            for (int i = 0; i < 3; ++i)
                if (!parseNumber(a[i], xyz[i], reason))
                    return fail(reason);
            cmd.point = {static_cast<float>(xyz[0]), static_cast<float>(xyz[1]),
                         static_cast<float>(xyz[2])};
            break;
        }
        case CommandKind::Dump:
            if (a.size() > 1)
                return wrongCount();
            if (a.size() == 1)
                cmd.name = a[0].text;
            break;
        case CommandKind::Text:
        case CommandKind::Shown:
            if (!need(1))
                return wrongCount();
            cmd.name = a[0].text;
            if (!checkDotted(cmd.name, 1, 2, reason))
                return fail(reason);
            break;
        case CommandKind::Expect:
            if (!parseExpect(a, cmd, usage->usage, reason))
                return fail(reason);
            break;
        case CommandKind::ClearLog:
        case CommandKind::Quit:
            if (!need(0))
                return wrongCount();
            break;
        case CommandKind::TeleportTag:
        case CommandKind::ExpectLog:
        case CommandKind::ExpectNoLog:
            break;  // only made from teleport and expect
    }
    return cmd;
}

bool parseConsoleScript(std::string_view text, std::vector<ConsoleCommand>& commands,
                        ConsoleError& error) {
    // The list starts afresh, but after a failure it still holds the commands before the bad line;
    // use it only when this returns true.
    commands.clear();
    int line = 0;
    std::size_t start = 0;
    // With <= a text ending in a newline gives one last empty line, which adds no command. For
    // "a\nb" the starts are 0 and 2, and the second line finds no newline and ends the loop.
    while (start <= text.size()) {
        std::size_t nl = text.find('\n', start);
        std::string_view l =
            text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        // Counted for blank and comment lines too, so an error names the line as an editor shows
        // it, from 1.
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

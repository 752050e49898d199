#include "engine/console/ConsoleParser.h"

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

std::string ConsoleValue::toString() const {
    switch (type) {
        case Type::Integer:
            return std::to_string(integer);
        case Type::Real: {
            char buf[64];
            auto r = std::to_chars(buf, buf + sizeof buf, real);
            return std::string(buf, r.ptr);
        }
        case Type::Flag:
            return flag ? "true" : "false";
        case Type::Text: {
            std::string out = "\"";
            for (char c : text) {
                if (c == '"' || c == '\\')
                    out += '\\';
                out += c;
            }
            return out + "\"";
        }
    }
    return {};
}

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
    // Built by appending: `"literal" + std::string&&` trips a false -Wrestrict in GCC 12.
    std::string out = "\"";
    if (line.size() <= kMax) {
        out += line;
        out += '"';
        return out;
    }
    out += line.substr(0, kMax);
    out += "...\" (";
    out += std::to_string(line.size());
    out += " characters)";
    return out;
}

std::string cutReason(std::string reason) {
    return cutEchoedText(std::move(reason));
}

std::string quoteConsoleWord(std::string_view word) {
    bool bare = !word.empty();
    for (char c : word)
        if (c == ' ' || c == '\t' || c == '"' || c == '#' || c == '\\')
            bare = false;
    if (bare)
        return std::string(word);
    return ConsoleValue::ofText(std::string(word)).toString();
}

Result<> splitConsoleWords(std::string_view line, std::vector<ConsoleWord>& out,
                           std::string& source) {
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
        ConsoleWord t;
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
                return fail("text without its closing \"");
            }
            if (i < end && !isSpace(line[i]) && line[i] != '#') {
                return fail("a space must follow the closing \" of " + quoteConsoleWord(t.text));
            }
        } else {
            while (i < end && !isSpace(line[i]) && line[i] != '#') {
                if (line[i] == '"') {
                    return fail("a \" inside the word \"" + t.text +
                                "\"; put the whole text in quotes");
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
    return {};
}

bool parseInteger(const std::string& s, long long& out) {
    if (s.empty())
        return false;
    const char* b = s.data();
    const char* e = b + s.size();
    if (*b == '+')
        ++b;
    if (b == e)
        return false;
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e;
}

namespace {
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
    return r.ec == std::errc() && r.ptr == e && std::isfinite(out);
}

}  // namespace

Result<ConsoleValue> parseValue(const ConsoleWord& t) {
    if (t.quoted)
        return ConsoleValue::ofText(t.text);
    if (t.text == "true" || t.text == "false")
        return ConsoleValue::ofFlag(t.text == "true");
    long long i = 0;
    if (parseInteger(t.text, i))
        return ConsoleValue::ofInteger(i);
    double d = 0;
    if (parseReal(t.text, d))
        return ConsoleValue::ofReal(d);
    return fail("\"" + t.text + "\" is not a number, true/false or text in quotes");
}

// Positions, axes and times end up in 32-bit reals: a number beyond their range is refused
// rather than turned into infinity.
Result<double> parseNumber(const ConsoleWord& t) {
    double out = 0;
    if (t.quoted || !parseReal(t.text, out))
        return fail(quoteConsoleWord(t.text) + " is not a number");
    if (std::fabs(out) > std::numeric_limits<float>::max())
        return fail(t.text + " is beyond the range of a real");
    return out;
}

Result<> checkDotted(const std::string& name, int minParts, int maxParts) {
    std::size_t dots = 0;
    for (char c : name) dots += c == '.';
    std::size_t dot = name.find('.');
    if (dots > 1 || (dots == 1 && (dot == 0 || dot + 1 == name.size())))
        return fail("\"" + name + "\" is not a name or Class.Field");
    int parts = static_cast<int>(dots) + 1;
    if (parts < minParts || parts > maxParts)
        return fail("\"" + name + "\" must be written Class.Name");
    return {};
}

std::pair<std::string, std::string> splitDotted(const std::string& name) {
    std::size_t dot = name.find('.');
    if (dot == std::string::npos)
        return {name, {}};
    return {name.substr(0, dot), name.substr(dot + 1)};
}

Result<CompareOp> parseCompareOp(const ConsoleWord& t) {
    static constexpr std::pair<const char*, CompareOp> ops[] = {
        {"==", CompareOp::Equal},     {"!=", CompareOp::NotEqual}, {"<", CompareOp::Less},
        {"<=", CompareOp::LessEqual}, {">", CompareOp::Greater},   {">=", CompareOp::GreaterEqual},
    };
    if (!t.quoted)
        for (auto& [text, o] : ops)
            if (t.text == text)
                return o;
    return fail("unknown comparison " + quoteConsoleWord(t.text) + "; use == != < <= > or >=");
}

Result<> ConsoleArgs::wrongCount() const {
    return fail("wrong number of arguments; usage: " + std::string(usage));
}

Result<> ConsoleArgs::count(std::size_t n) const {
    if (words.size() == n)
        return {};
    return wrongCount();
}

}  // namespace wattle

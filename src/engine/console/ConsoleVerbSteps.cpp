#include "engine/console/ConsoleVerbSteps.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/console/FieldValues.h"
#include "engine/input/ActionInput.h"

namespace wattle::console_steps {

// --- Parse steps shared by several commands ---

bool parseNothing(const ConsoleArgs& a, ConsoleCommand&, std::string& error) {
    return a.count(0, error);
}

// One name that is not empty: a scene, an action, a tag, a file.
bool parseName(const ConsoleArgs& a, ConsoleCommand& cmd, std::string& error) {
    if (!a.count(1, error))
        return false;
    cmd.name = a[0].text;
    if (cmd.name.empty()) {
        error = "the name is empty";
        return false;
    }
    return true;
}

// NAME or Class.Field.
bool parseField(const ConsoleArgs& a, ConsoleCommand& cmd, std::string& error) {
    if (!a.count(1, error))
        return false;
    cmd.name = a[0].text;
    return checkDotted(cmd.name, 1, 2, error);
}

bool parseSeed(const ConsoleArgs& a, ConsoleCommand& cmd, std::string& error) {
    if (!a.count(1, error))
        return false;
    long long n = 0;
    if (a[0].quoted || !parseInteger(a[0].text, n) || n < 0 ||
        n > std::numeric_limits<std::uint32_t>::max()) {
        error = "the seed must be a whole number from 0 to 4294967295, not " +
                quoteConsoleWord(a[0].text);
        return false;
    }
    cmd.count = n;
    return true;
}

bool parseSet(const ConsoleArgs& a, ConsoleCommand& cmd, std::string& error) {
    if (!a.count(2, error))
        return false;
    cmd.name = a[0].text;
    if (!checkDotted(cmd.name, 1, 2, error))
        return false;
    ConsoleValue v;
    if (!parseValue(a[1], v, error))
        return false;
    cmd.value = v;
    return true;
}

bool parseFrames(const ConsoleArgs& a, ConsoleCommand& cmd, std::string& error) {
    if (!a.count(1, error))
        return false;
    long long n = 0;
    if (a[0].quoted || !parseInteger(a[0].text, n) || n < 0) {
        error = "frames takes a whole number of frames, not " + quoteConsoleWord(a[0].text);
        return false;
    }
    if (n > kConsoleMostFrames) {
        error = "frames runs at most " + std::to_string(kConsoleMostFrames) +
                " frames at once, not " + a[0].text;
        return false;
    }
    cmd.count = n;
    return true;
}

bool parseSeconds(const ConsoleArgs& a, ConsoleCommand& cmd, std::string& error) {
    if (!a.count(1, error) || !parseNumber(a[0], cmd.real, error))
        return false;
    if (cmd.real < 0) {
        error = "seconds cannot run backwards: " + a[0].text;
        return false;
    }
    if (cmd.real > kConsoleMostSeconds) {
        error = "seconds runs at most " + std::to_string(static_cast<int>(kConsoleMostSeconds)) +
                " seconds (a day) at once, not " + a[0].text;
        return false;
    }
    return true;
}

bool parseAxis(const ConsoleArgs& a, ConsoleCommand& cmd, std::string& error) {
    if (!a.count(2, error))
        return false;
    cmd.name = a[0].text;
    return parseNumber(a[1], cmd.real, error);
}

bool parseKey(const ConsoleArgs& a, ConsoleCommand& cmd, std::string& error) {
    if (!a.count(2, error))
        return false;
    cmd.name = a[0].text;
    if (a[1].quoted || (a[1].text != "down" && a[1].text != "up")) {
        error = "a key goes down or up, not " + quoteConsoleWord(a[1].text);
        return false;
    }
    cmd.down = a[1].text == "down";
    return true;
}

bool parseCall(const ConsoleArgs& a, ConsoleCommand& cmd, std::string& error) {
    if (!a.count(1, error))
        return false;
    cmd.name = a[0].text;
    return checkDotted(cmd.name, 2, 2, error);
}

bool parseSend(const ConsoleArgs& a, ConsoleCommand& cmd, std::string& error) {
    if (a.size() != 2 && a.size() != 3)
        return a.wrongCount(error);
    cmd.name = a[0].text;
    cmd.message = a[1].text;
    if (a.size() == 3) {
        ConsoleValue v;
        std::string ignored;
        if (!parseValue(a[2], v, ignored) || !v.isNumber()) {
            error =
                "a message argument is an integer or a real, not " + quoteConsoleWord(a[2].text);
            return false;
        }
        cmd.value = v;
    }
    return true;
}

bool parseTeleport(const ConsoleArgs& a, ConsoleCommand& cmd, std::string& error) {
    if (a.size() == 1) {
        cmd.toTag = true;
        cmd.name = a[0].text;
        return true;
    }
    if (!a.count(3, error))
        return false;
    double xyz[3];
    for (int i = 0; i < 3; ++i)
        if (!parseNumber(a[i], xyz[i], error))
            return false;
    cmd.point = {static_cast<float>(xyz[0]), static_cast<float>(xyz[1]),
                 static_cast<float>(xyz[2])};
    return true;
}

bool parseDump(const ConsoleArgs& a, ConsoleCommand& cmd, std::string& error) {
    if (a.size() > 1)
        return a.wrongCount(error);
    if (a.size() == 1)
        cmd.name = a[0].text;
    return true;
}

bool parseExpect(const ConsoleArgs& a, ConsoleCommand& cmd, std::string& error) {
    auto wrongCount = [&] { return a.wrongCount(error); };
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
        cmd.subject = head == "log" ? Subject::Log : Subject::NoLog;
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
    if (!parseCompareOp(a[lhs], cmd.op, error))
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
        case Subject::Log:
        case Subject::NoLog:
            break;
    }
    return true;
}

// Whether a field of `kind` can be set to, or compared with, `v`.
bool fits(FieldKind kind, const ConsoleValue& v, bool setting, bool ordered, std::string& why) {
    using T = ConsoleValue::Type;
    switch (kind) {
        case FieldKind::Integer:
            if (setting && v.type != T::Integer) {
                why = "is a whole number; got " + v.toString();
                return false;
            }
            [[fallthrough]];
        case FieldKind::Real:
            if (v.isNumber())
                return true;
            why = "is a number; got " + v.toString();
            return false;
        case FieldKind::Flag:
            if (v.type == T::Flag && !ordered)
                return true;
            why = ordered ? "is true or false; compare it with == or !="
                          : "is true or false; got " + v.toString();
            return false;
        case FieldKind::Text:
            if (v.type == T::Text && !ordered)
                return true;
            why = ordered ? "is text; compare it with == or !="
                          : "is text; give the text in double quotes, not " + v.toString();
            return false;
        default:
            why = "is " + aKind(kind) +
                  "; the console sets and compares only numbers, flags and text";
            return false;
    }
}

bool answersMessage(const std::string& message) {
    MessageId id(message);
    for (auto& type : TypeRegistry::instance().all())
        if (type->handler(id))
            return true;
    return false;
}

bool checkKey(const ConsoleTarget&, const ConsoleCommand& cmd, std::string& why) {
    if (ActionInput::isKeyName(cmd.name))
        return true;
    why = "unknown key \"" + cmd.name +
          "\"; keys are space, escape, return, tab, letters, digits, arrows, f1..f12";
    return false;
}

bool checkCall(const ConsoleTarget&, const ConsoleCommand& cmd, std::string& why) {
    auto [cls, op] = splitDotted(cmd.name);
    const ComponentType* type = TypeRegistry::instance().find(cls);
    if (!type) {
        why = "unknown class \"" + cls + "\"";
        return false;
    }
    if (!type->operation(op) && !type->staticOperation(op)) {
        why = "class \"" + cls + "\" has no operation \"" + op + "\"";
        return false;
    }
    return true;
}

bool checkSend(const ConsoleTarget&, const ConsoleCommand& cmd, std::string& why) {
    if (answersMessage(cmd.message))
        return true;
    why = "no component answers the message \"" + cmd.message + "\"";
    return false;
}

}  // namespace wattle::console_steps

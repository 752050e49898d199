#include "engine/console/ConsoleVerbSteps.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/console/FieldValues.h"
#include "engine/input/ActionInput.h"

namespace wattle::console_steps {

// --- Parse steps shared by several commands ---

Result<> parseNothing(const ConsoleArgs& a, ConsoleCommand&) {
    return a.count(0);
}

// One name that is not empty: a scene, an action, a tag, a file.
Result<> parseName(const ConsoleArgs& a, ConsoleCommand& cmd) {
    if (Result<> r = a.count(1); !r)
        return r;
    cmd.name = a[0].text;
    if (cmd.name.empty())
        return fail("the name is empty");
    return {};
}

// NAME or Class.Field.
Result<> parseField(const ConsoleArgs& a, ConsoleCommand& cmd) {
    if (Result<> r = a.count(1); !r)
        return r;
    cmd.name = a[0].text;
    return checkDotted(cmd.name, 1, 2);
}

Result<> parseSeed(const ConsoleArgs& a, ConsoleCommand& cmd) {
    if (Result<> r = a.count(1); !r)
        return r;
    long long n = 0;
    if (a[0].quoted || !parseInteger(a[0].text, n) || n < 0 ||
        n > std::numeric_limits<std::uint32_t>::max())
        return fail("the seed must be a whole number from 0 to 4294967295, not " +
                    quoteConsoleWord(a[0].text));
    cmd.count = n;
    return {};
}

Result<> parseSet(const ConsoleArgs& a, ConsoleCommand& cmd) {
    if (Result<> r = a.count(2); !r)
        return r;
    cmd.name = a[0].text;
    if (Result<> r = checkDotted(cmd.name, 1, 2); !r)
        return r;
    Result<ConsoleValue> v = parseValue(a[1]);
    if (!v)
        return fail(v.error());
    cmd.value = *v;
    return {};
}

Result<> parseFrames(const ConsoleArgs& a, ConsoleCommand& cmd) {
    if (Result<> r = a.count(1); !r)
        return r;
    long long n = 0;
    if (a[0].quoted || !parseInteger(a[0].text, n) || n < 0)
        return fail("frames takes a whole number of frames, not " + quoteConsoleWord(a[0].text));
    if (n > kConsoleMostFrames)
        return fail("frames runs at most " + std::to_string(kConsoleMostFrames) +
                    " frames at once, not " + a[0].text);
    cmd.count = n;
    return {};
}

Result<> parseSeconds(const ConsoleArgs& a, ConsoleCommand& cmd) {
    if (Result<> r = a.count(1); !r)
        return r;
    Result<double> seconds = parseNumber(a[0]);
    if (!seconds)
        return fail(seconds.error());
    cmd.real = *seconds;
    if (cmd.real < 0)
        return fail("seconds cannot run backwards: " + a[0].text);
    if (cmd.real > kConsoleMostSeconds)
        return fail("seconds runs at most " +
                    std::to_string(static_cast<int>(kConsoleMostSeconds)) +
                    " seconds (a day) at once, not " + a[0].text);
    return {};
}

Result<> parseAxis(const ConsoleArgs& a, ConsoleCommand& cmd) {
    if (Result<> r = a.count(2); !r)
        return r;
    cmd.name = a[0].text;
    Result<double> value = parseNumber(a[1]);
    if (!value)
        return fail(value.error());
    cmd.real = *value;
    return {};
}

Result<> parseKey(const ConsoleArgs& a, ConsoleCommand& cmd) {
    if (Result<> r = a.count(2); !r)
        return r;
    cmd.name = a[0].text;
    if (a[1].quoted || (a[1].text != "down" && a[1].text != "up"))
        return fail("a key goes down or up, not " + quoteConsoleWord(a[1].text));
    cmd.down = a[1].text == "down";
    return {};
}

Result<> parseCall(const ConsoleArgs& a, ConsoleCommand& cmd) {
    if (Result<> r = a.count(1); !r)
        return r;
    cmd.name = a[0].text;
    return checkDotted(cmd.name, 2, 2);
}

Result<> parseSend(const ConsoleArgs& a, ConsoleCommand& cmd) {
    if (a.size() != 2 && a.size() != 3)
        return a.wrongCount();
    cmd.name = a[0].text;
    cmd.message = a[1].text;
    if (a.size() == 3) {
        Result<ConsoleValue> v = parseValue(a[2]);
        if (!v || !v->isNumber())
            return fail("a message argument is an integer or a real, not " +
                        quoteConsoleWord(a[2].text));
        cmd.value = *v;
    }
    return {};
}

Result<> parseTeleport(const ConsoleArgs& a, ConsoleCommand& cmd) {
    if (a.size() == 1) {
        cmd.toTag = true;
        cmd.name = a[0].text;
        return {};
    }
    if (Result<> r = a.count(3); !r)
        return r;
    double xyz[3];
    for (int i = 0; i < 3; ++i)
        if (Result<double> n = parseNumber(a[i]); !n)
            return fail(n.error());
        else
            xyz[i] = *n;
    cmd.point = {static_cast<float>(xyz[0]), static_cast<float>(xyz[1]),
                 static_cast<float>(xyz[2])};
    return {};
}

Result<> parseDump(const ConsoleArgs& a, ConsoleCommand& cmd) {
    if (a.size() > 1)
        return a.wrongCount();
    if (a.size() == 1)
        cmd.name = a[0].text;
    return {};
}

Result<> parseExpect(const ConsoleArgs& a, ConsoleCommand& cmd) {
    auto wrongCount = [&] { return a.wrongCount(); };
    if (a.empty())
        return wrongCount();
    const std::string& head = a[0].text;
    if (!a[0].quoted && (head == "log" || head == "nolog")) {
        if (a.size() != 2)
            return wrongCount();
        if (!a[1].quoted)
            return fail("expect " + head + " takes the line in double quotes");
        cmd.subject = head == "log" ? Subject::Log : Subject::NoLog;
        cmd.name = a[1].text;
        cmd.subjectText = head;
        return {};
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
    bool dotted;  // the name is NAME or Class.Field
    if (lhs == 2) {
        cmd.name = a[1].text;
        cmd.subjectText = head + " " + quoteConsoleWord(cmd.name);
        dotted = cmd.subject == Subject::Text || cmd.subject == Subject::Shown;
    } else {
        cmd.name = head;
        cmd.subjectText = quoteConsoleWord(head);
        dotted = cmd.subject == Subject::Field;
    }
    if (dotted)
        if (Result<> r = checkDotted(cmd.name, 1, 2); !r)
            return r;
    Result<CompareOp> op = parseCompareOp(a[lhs]);
    if (!op)
        return fail(op.error());
    cmd.op = *op;
    Result<ConsoleValue> parsed = parseValue(a[lhs + 1]);
    if (!parsed)
        return fail(parsed.error());
    const ConsoleValue& v = *parsed;
    cmd.value = v;

    // What each subject can be compared with; fields are checked against their kind later.
    bool ordered = cmd.op != CompareOp::Equal && cmd.op != CompareOp::NotEqual;
    switch (cmd.subject) {
        case Subject::Count:
        case Subject::Played:
        case Subject::TimeScale:
            if (!v.isNumber())
                return fail(cmd.subjectText + " is a number; got " + v.toString());
            break;
        case Subject::Shown:
            if (v.type != ConsoleValue::Type::Flag || ordered)
                return fail(cmd.subjectText + " is true or false: use == or != with true or false");
            break;
        case Subject::Text:
        case Subject::Scene:
            if (v.type != ConsoleValue::Type::Text || ordered)
                return fail(cmd.subjectText + " is text: use == or != with text in double quotes");
            break;
        case Subject::Field:
        case Subject::Log:
        case Subject::NoLog:
            break;
    }
    return {};
}

// Whether a field of `kind` can be set to, or compared with, `v`.
Result<> fits(FieldKind kind, const ConsoleValue& v, bool setting, bool ordered) {
    using T = ConsoleValue::Type;
    switch (kind) {
        case FieldKind::Integer:
            if (setting && v.type != T::Integer)
                return fail("is a whole number; got " + v.toString());
            [[fallthrough]];
        case FieldKind::Real:
            if (v.isNumber())
                return {};
            return fail("is a number; got " + v.toString());
        case FieldKind::Flag:
            if (v.type == T::Flag && !ordered)
                return {};
            return fail(ordered ? "is true or false; compare it with == or !="
                                : "is true or false; got " + v.toString());
        case FieldKind::Text:
            if (v.type == T::Text && !ordered)
                return {};
            return fail(ordered ? "is text; compare it with == or !="
                                : "is text; give the text in double quotes, not " + v.toString());
        default:
            return fail("is " + aKind(kind) +
                        "; the console sets and compares only numbers, flags and text");
    }
}

bool answersMessage(const std::string& message) {
    MessageId id(message);
    for (auto& type : TypeRegistry::instance().all())
        if (type->handler(id))
            return true;
    return false;
}

Result<> checkKey(const ConsoleTarget&, const ConsoleCommand& cmd) {
    if (ActionInput::isKeyName(cmd.name))
        return {};
    return fail("unknown key \"" + cmd.name +
                "\"; keys are space, escape, return, tab, letters, digits, arrows, f1..f12");
}

Result<> checkCall(const ConsoleTarget&, const ConsoleCommand& cmd) {
    auto [cls, op] = splitDotted(cmd.name);
    const ComponentType* type = TypeRegistry::instance().find(cls);
    if (!type)
        return fail("unknown class \"" + cls + "\"");
    if (!type->operation(op) && !type->staticOperation(op))
        return fail("class \"" + cls + "\" has no operation \"" + op + "\"");
    return {};
}

Result<> checkSend(const ConsoleTarget&, const ConsoleCommand& cmd) {
    if (answersMessage(cmd.message))
        return {};
    return fail("no component answers the message \"" + cmd.message + "\"");
}

}  // namespace wattle::console_steps

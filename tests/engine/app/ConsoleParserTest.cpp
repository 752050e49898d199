// The console's language: every command's shape, quoting and comments, and every error with the
// line it is on.
#include <gmock/gmock.h>

#include "engine/console/ConsoleParser.h"
#include "engine/console/ConsoleVerbs.h"

namespace wattle::test {
namespace {

using ::testing::HasSubstr;

// Parses a line that must succeed. Failures are recorded with EXPECT, because ASSERT cannot be
// used in a function that returns a value. A failed parse then yields an empty command, so check a
// part before dereferencing it.
ConsoleCommand parseOne(const std::string& line) {
    std::optional<ConsoleError> error;
    // The error and the command are separate results, so both are checked: a line that gave
    // neither would pass the first check alone.
    std::optional<ConsoleCommand> cmd = parseConsoleLine(line, 1, error);
    EXPECT_FALSE(error) << line << ": " << (error ? error->reason : "");
    EXPECT_TRUE(cmd) << line;
    return cmd.value_or(ConsoleCommand{});
}

TEST(ConsoleParser, EveryCommandParsesIntoItsParts) {
    // name is compared with cmd.name directly, while shown is compared with a string that the loop
    // builds from the fields the verb uses.
    struct Case {
        std::string line;
        std::string word;
        std::string name;
        std::string shown;  // the value, argument or extra part as the console would print it
    };
    // Quotes are syntax and do not reach the name: axis "Move Horizontal" -1 gives the name Move
    // Horizontal. For expect, words such as count and played stay in the subject text, so count
    // Enemy > 3 has the name Enemy but is shown whole. A log expectation puts the quoted line in
    // name and leaves just log or nolog to show.
    const Case cases[] = {
        {"seed 42", "seed", "", "42"},
        {"set Level 8", "set", "Level", "8"},
        {"set GameController.UsingSecondWeapon true", "set", "GameController.UsingSecondWeapon",
         "true"},
        {"set TurkeyDamage -2.5", "set", "TurkeyDamage", "-2.5"},
        {"set Probe.Name \"a \\\"b\\\" c\"", "set", "Probe.Name", "\"a \\\"b\\\" c\""},
        {"get Score", "get", "Score", ""},
        {"scene Level1", "scene", "Level1", ""},
        {"frames 30", "frames", "", "30"},
        {"seconds 1.5", "seconds", "", "1.5"},
        {"press Fire", "press", "Fire", ""},
        {"release Fire", "release", "Fire", ""},
        {"tap Grenade", "tap", "Grenade", ""},
        {"axis \"Move Horizontal\" -1", "axis", "Move Horizontal", "-1"},
        {"key space down", "key", "space", "down"},
        {"key escape up", "key", "escape", "up"},
        {"call TitleScreen.ButtonClick_Play", "call", "TitleScreen.ButtonClick_Play", ""},
        {"send Enemy Damage", "send", "Enemy", "Damage"},
        {"send Enemy Grenade 50", "send", "Enemy", "Grenade 50"},
        {"teleport 1 2.5 -3", "teleport", "", "1 2.5 -3"},
        {"teleport MedKit", "teleport", "MedKit", ""},
        {"aim Enemy", "aim", "Enemy", ""},
        {"dump", "dump", "", ""},
        {"dump out/state.json", "dump", "out/state.json", ""},
        {"text UI_Clips", "text", "UI_Clips", ""},
        {"shown SelectWeapon.SelectButton", "shown", "SelectWeapon.SelectButton", ""},
        {"expect Level == 2", "expect", "Level", "Level == 2"},
        {"expect scene == \"Title\"", "expect", "scene", "scene == \"Title\""},
        {"expect timeScale <= 0.5", "expect", "timeScale", "timeScale <= 0.5"},
        {"expect count Enemy > 3", "expect", "Enemy", "count Enemy > 3"},
        {"expect played Shot >= 1", "expect", "Shot", "played Shot >= 1"},
        {"expect text UI_Clips != \"0\"", "expect", "UI_Clips", "text UI_Clips != \"0\""},
        {"expect shown Pause.Panel == false", "expect", "Pause.Panel",
         "shown Pause.Panel == false"},
        {"expect PlayerHealth < 100", "expect", "PlayerHealth", "PlayerHealth < 100"},
        {"expect log \"Level 1 loaded\"", "expect", "Level 1 loaded", "log"},
        {"expect nolog \"error\"", "expect", "error", "nolog"},
        {"clearlog", "clearlog", "", ""},
        {"screenshot shot.png", "screenshot", "shot.png", ""},
        {"quit", "quit", "", ""},
    };
    for (const Case& c : cases) {
        ConsoleCommand cmd = parseOne(c.line);
        // Fatal, because the next line dereferences the verb. This also ends the loop, so the
        // cases after a line that fails to parse are not tried.
        ASSERT_TRUE(cmd.verb) << c.line;
        const std::string word = cmd.verb->word;
        EXPECT_EQ(word, c.word) << c.line;
        EXPECT_EQ(cmd.name, c.name) << c.line;
        // Stays empty for verbs with no branch below, such as press, and for the tag form of
        // teleport. Reals go through ConsoleValue because std::to_string would print 2.5 as
        // 2.500000. The branch for log expectations must come before the general expect one, which
        // dereferences a right-hand value that log and nolog do not take.
        std::string shown;
        if (word == "seed" || word == "frames")
            shown = std::to_string(cmd.count);
        else if (word == "seconds" || word == "axis")
            shown = ConsoleValue::ofReal(cmd.real).toString();
        else if (word == "key")
            shown = cmd.down ? "down" : "up";
        else if (word == "set")
            shown = cmd.value->toString();
        else if (word == "send")
            shown = cmd.message + (cmd.value ? " " + cmd.value->toString() : "");
        else if (word == "teleport" && !cmd.toTag)
            shown = ConsoleValue::ofReal(cmd.point.x).toString() + " " +
                    ConsoleValue::ofReal(cmd.point.y).toString() + " " +
                    ConsoleValue::ofReal(cmd.point.z).toString();
        else if (word == "expect" && (cmd.subject == Subject::Log || cmd.subject == Subject::NoLog))
            shown = cmd.subjectText;
        else if (word == "expect")
            shown = cmd.subjectText + " " + compareOpText(cmd.op) + " " + cmd.value->toString();
        EXPECT_EQ(shown, c.shown) << c.line;
    }
}

// The way a literal is written decides its type: 7 is an integer and 7.0 a real, and quotes turn 7
// or true into text. An empty pair of quotes is a text value with no characters, not a missing
// value.
TEST(ConsoleParser, ValuesKeepTheirType) {
    struct Case {
        std::string literal;
        ConsoleValue::Type type;
    };
    const Case cases[] = {
        {"7", ConsoleValue::Type::Integer},  {"-7", ConsoleValue::Type::Integer},
        {"+7", ConsoleValue::Type::Integer}, {"7.0", ConsoleValue::Type::Real},
        {"1e3", ConsoleValue::Type::Real},   {".5", ConsoleValue::Type::Real},
        {"true", ConsoleValue::Type::Flag},  {"\"true\"", ConsoleValue::Type::Text},
        {"\"7\"", ConsoleValue::Type::Text}, {"\"\"", ConsoleValue::Type::Text},
    };
    for (const Case& c : cases) {
        // X needs no field behind it: the parser takes the name as written, and ConsoleTest shows
        // the console refusing unknown fields.
        ConsoleCommand cmd = parseOne("set X " + c.literal);
        ASSERT_TRUE(cmd.value) << c.literal;
        EXPECT_EQ(cmd.value->type, c.type) << c.literal;
    }
}

TEST(ConsoleParser, CommentsBlanksAndSourceText) {
    std::vector<ConsoleCommand> commands;
    ConsoleError error;
    ASSERT_TRUE(
        parseConsoleScript("# a script\n"
                           "\n"
                           "   \t\n"
                           "set Level 3   # the third\r\n"
                           "expect log \"a # is text here\"\n"
                           "frames 2",
                           commands, error))
        << error.reason;
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].line, 4);
    // The source text ends where the command does: the spaces, the comment and the carriage return
    // after it are cut.
    EXPECT_EQ(commands[0].source, "set Level 3");
    EXPECT_EQ(commands[1].line, 5);
    // A # between quotes belongs to the text and does not begin a comment.
    EXPECT_EQ(commands[1].name, "a # is text here");
    EXPECT_EQ(commands[2].line, 6);
    EXPECT_EQ(commands[2].count, 2);
}

TEST(ConsoleParser, EveryErrorNamesItsLine) {
    struct Case {
        std::string line;
        std::string reason;
    };
    // Ranges are tried just past their ends: 4294967295 is the largest seed, so 4294967296 fails,
    // and 1e39 exceeds the largest float, about 3.4e38, though a double can hold it. Where the
    // subject of an expect fixes its type, as count does, a mismatch is refused while parsing. The
    // type of a plain field such as Level is known only through the registry, so ConsoleTest
    // covers that mismatch.
    const Case cases[] = {
        {"jump 3", "unknown command jump"},
        {"\"set\" Level 3", "unknown command set"},
        {"seed", "wrong number of arguments; usage: seed N"},
        {"seed -1", "the seed must be a whole number from 0 to 4294967295, not -1"},
        {"seed 4294967296", "the seed must be a whole number"},
        {"seed 1.5", "the seed must be a whole number"},
        {"set Level", "usage: set NAME VALUE"},
        {"set Level 1 2", "usage: set NAME VALUE"},
        {"set Level eight", "\"eight\" is not a number, true/false or text in quotes"},
        {"set Level nan", "\"nan\" is not a number"},
        {"set Level inf", "\"inf\" is not a number"},
        {"set A.B.C 1", "\"A.B.C\" is not a name or Class.Field"},
        {"set .Level 1", "is not a name or Class.Field"},
        {"get", "usage: get NAME"},
        {"get Level.", "is not a name or Class.Field"},
        {"scene", "usage: scene NAME"},
        {"scene A B", "usage: scene NAME"},
        {"frames", "usage: frames N"},
        {"frames ten", "frames takes a whole number of frames, not ten"},
        {"frames -1", "frames takes a whole number of frames, not -1"},
        {"frames 2.5", "frames takes a whole number"},
        {"seconds", "usage: seconds T"},
        {"seconds soon", "soon is not a number"},
        {"seconds -1", "seconds cannot run backwards"},
        {"press", "usage: press ACTION"},
        {"release A B", "usage: release ACTION"},
        {"tap", "usage: tap ACTION"},
        {"axis Move", "usage: axis NAME VALUE"},
        {"axis Move left", "left is not a number"},
        {"key space", "usage: key KEY down|up"},
        {"key space pressed", "a key goes down or up, not pressed"},
        {"call Play", "\"Play\" must be written Class.Name"},
        {"call", "usage: call Class.Operation"},
        {"send Enemy", "usage: send TAG MESSAGE [ARG]"},
        {"send Enemy Grenade lots", "a message argument is an integer or a real, not lots"},
        {"send Enemy Grenade true", "a message argument is an integer or a real"},
        {"send Enemy Grenade 1 2", "usage: send TAG MESSAGE [ARG]"},
        {"teleport", "usage: teleport X Y Z | teleport TAG"},
        {"teleport 1 2", "usage: teleport X Y Z | teleport TAG"},
        {"teleport 1 two 3", "two is not a number"},
        {"teleport 1e39 0 0", "1e39 is beyond the range of a real"},
        {"axis Move -1e39", "-1e39 is beyond the range of a real"},
        {"seconds 1e300", "1e300 is beyond the range of a real"},
        {"aim", "usage: aim TAG"},
        {"dump a b", "usage: dump [FILE]"},
        {"text", "usage: text REF"},
        {"shown A.B.C", "is not a name or Class.Field"},
        {"expect", "usage: expect LHS OP RHS"},
        {"expect Level 2", "usage: expect LHS OP RHS"},
        {"expect Level = 2", "unknown comparison =; use == != < <= > or >="},
        {"expect Level == two", "\"two\" is not a number, true/false or text in quotes"},
        {"expect count Enemy == \"3\"", "count Enemy is a number; got \"3\""},
        {"expect played Shot == true", "played Shot is a number"},
        {"expect timeScale == \"0\"", "timeScale is a number"},
        {"expect shown Pause == 1", "shown Pause is true or false"},
        {"expect shown Pause < true", "shown Pause is true or false"},
        {"expect text UI_Clips == 3", "text UI_Clips is text"},
        {"expect scene == Title", "\"Title\" is not a number, true/false or text in quotes"},
        {"expect scene > \"Title\"", "scene is text: use == or !="},
        {"expect count Enemy", "usage: expect LHS OP RHS"},
        {"expect log Level", "expect log takes the line in double quotes"},
        {"expect nolog \"a\" \"b\"", "usage: expect LHS OP RHS"},
        {"clearlog now", "usage: clearlog"},
        {"screenshot", "usage: screenshot FILE"},
        {"quit now", "usage: quit"},
        {"set Name \"open", "text without its closing \""},
        {"set Name \"a\"b", "a space must follow the closing \""},
        {"set Name a\"b\"", "a \" inside the word"},
    };
    for (const Case& c : cases) {
        // The bad line is the third of a script, after a good line and a comment.
        std::vector<ConsoleCommand> commands;
        ConsoleError error;
        EXPECT_FALSE(
            parseConsoleScript("frames 1\n# fine so far\n" + c.line + "\nquit\n", commands, error))
            << c.line;
        EXPECT_EQ(error.line, 3) << c.line;
        EXPECT_THAT(error.reason, HasSubstr(c.reason)) << c.line;
    }
}

// A round trip: quoteConsoleWord must produce something that the parser reads back as one word
// with the same characters.
TEST(ConsoleParser, QuotingGivesNamesBack) {
    // After the plain first word, each one holds a character with a meaning in the syntax: a
    // space, a quote, a # or a backslash. If a word were split in two, press would refuse it for
    // its number of arguments.
    for (std::string word : {"Fire", "Move Horizontal", "say \"hi\"", "a#b", "back\\slash"})
        EXPECT_EQ(parseOne("press " + quoteConsoleWord(word)).name, word);
}

}  // namespace
}  // namespace wattle::test

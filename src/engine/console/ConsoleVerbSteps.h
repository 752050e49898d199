#pragma once
// The parse and check steps the console's command table (ConsoleVerbs.cpp) shares between its
// rows: each fills a command from its arguments, or checks it against the game, and fails with the
// reason when it cannot.
#include <string>

#include "engine/console/ConsoleParser.h"
#include "engine/console/ConsoleTarget.h"
#include "engine/core/TypeRegistry.h"

namespace wattle::console_steps {

Result<> parseNothing(const ConsoleArgs& a, ConsoleCommand&);
// One name that is not empty: a scene, an action, a tag, a file.
Result<> parseName(const ConsoleArgs& a, ConsoleCommand& cmd);
// NAME or Class.Field.
Result<> parseField(const ConsoleArgs& a, ConsoleCommand& cmd);
Result<> parseSeed(const ConsoleArgs& a, ConsoleCommand& cmd);
Result<> parseSet(const ConsoleArgs& a, ConsoleCommand& cmd);
Result<> parseFrames(const ConsoleArgs& a, ConsoleCommand& cmd);
Result<> parseSeconds(const ConsoleArgs& a, ConsoleCommand& cmd);
Result<> parseAxis(const ConsoleArgs& a, ConsoleCommand& cmd);
Result<> parseKey(const ConsoleArgs& a, ConsoleCommand& cmd);
Result<> parseCall(const ConsoleArgs& a, ConsoleCommand& cmd);
Result<> parseSend(const ConsoleArgs& a, ConsoleCommand& cmd);
Result<> parseTeleport(const ConsoleArgs& a, ConsoleCommand& cmd);
Result<> parseDump(const ConsoleArgs& a, ConsoleCommand& cmd);
Result<> parseExpect(const ConsoleArgs& a, ConsoleCommand& cmd);
// Whether a field of `kind` can be set to, or compared with, `v`.
Result<> fits(FieldKind kind, const ConsoleValue& v, bool setting, bool ordered);
bool answersMessage(const std::string& message);
Result<> checkKey(const ConsoleTarget&, const ConsoleCommand& cmd);
Result<> checkCall(const ConsoleTarget&, const ConsoleCommand& cmd);
Result<> checkSend(const ConsoleTarget&, const ConsoleCommand& cmd);

}  // namespace wattle::console_steps

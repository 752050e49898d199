#pragma once
// The parse and check steps the console's command table (ConsoleVerbs.cpp) shares between its
// rows: each fills a command from its arguments, or checks it against the game, and gives the
// reason when it cannot.
#include <string>

#include "engine/console/ConsoleParser.h"
#include "engine/console/ConsoleTarget.h"
#include "engine/core/TypeRegistry.h"

namespace wattle::console_steps {

bool parseNothing(const ConsoleArgs& a, ConsoleCommand&, std::string& error);
// One name that is not empty: a scene, an action, a tag, a file.
bool parseName(const ConsoleArgs& a, ConsoleCommand& cmd, std::string& error);
// NAME or Class.Field.
bool parseField(const ConsoleArgs& a, ConsoleCommand& cmd, std::string& error);
bool parseSeed(const ConsoleArgs& a, ConsoleCommand& cmd, std::string& error);
bool parseSet(const ConsoleArgs& a, ConsoleCommand& cmd, std::string& error);
bool parseFrames(const ConsoleArgs& a, ConsoleCommand& cmd, std::string& error);
bool parseSeconds(const ConsoleArgs& a, ConsoleCommand& cmd, std::string& error);
bool parseAxis(const ConsoleArgs& a, ConsoleCommand& cmd, std::string& error);
bool parseKey(const ConsoleArgs& a, ConsoleCommand& cmd, std::string& error);
bool parseCall(const ConsoleArgs& a, ConsoleCommand& cmd, std::string& error);
bool parseSend(const ConsoleArgs& a, ConsoleCommand& cmd, std::string& error);
bool parseTeleport(const ConsoleArgs& a, ConsoleCommand& cmd, std::string& error);
bool parseDump(const ConsoleArgs& a, ConsoleCommand& cmd, std::string& error);
bool parseExpect(const ConsoleArgs& a, ConsoleCommand& cmd, std::string& error);
// Whether a field of `kind` can be set to, or compared with, `v`.
bool fits(FieldKind kind, const ConsoleValue& v, bool setting, bool ordered, std::string& why);
bool answersMessage(const std::string& message);
bool checkKey(const ConsoleTarget&, const ConsoleCommand& cmd, std::string& why);
bool checkCall(const ConsoleTarget&, const ConsoleCommand& cmd, std::string& why);
bool checkSend(const ConsoleTarget&, const ConsoleCommand& cmd, std::string& why);

}  // namespace wattle::console_steps

#pragma once
// The debug log: plain text lines to stderr, to a log file, and to memory for tests and the
// console's log expectations. A warning (which covers errors too) reads like any other line; it
// is only marked so that a quiet terminal can show it and leave the rest to the log file.
#include <string>
#include <string_view>
#include <vector>

namespace wattle {

class Log {
public:
    static void line(std::string_view text);
    static void warning(std::string_view text);
    static const std::vector<std::string>& lines();
    static void clear();
    static bool contains(std::string_view text);  // a line exactly equal to text
    static void setStderr(bool on);
    // With this on, stderr gets only the warnings; the file and memory still get every line.
    static void setStderrWarningsOnly(bool on);
    // Opens (appends to) a log file; an empty path closes it. Returns false when it can't open.
    static bool setFile(const std::string& path);
};

inline void logLine(std::string_view text) {
    Log::line(text);
}
inline void logWarning(std::string_view text) {
    Log::warning(text);
}

}  // namespace wattle

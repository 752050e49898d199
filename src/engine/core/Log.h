#pragma once
// The debug log: plain text lines to stderr, to a log file, and to memory for tests and the
// console's log expectations. A warning (which covers errors too) reads like any other line; it
// is only marked so that a quiet terminal can show it and leave the rest to the log file.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace wattle {

// Log files kept beside the current one, and the most one run writes to its file.
constexpr int kKeptLogRuns = 3;
constexpr std::size_t kMaxLogFileBytes = std::size_t{8} << 20;

class Log {
public:
    static void line(std::string_view text);
    static void warning(std::string_view text);
    // Every kept line; for a run no other thread is logging in (tests, the end of a run).
    static const std::vector<std::string>& lines();
    // A copy of the last `count` lines, safe beside other threads' logging.
    static std::vector<std::string> tail(std::size_t count);
    static void clear();
    static bool contains(std::string_view text);  // a line exactly equal to text
    static void setStderr(bool on);
    // With this on, stderr gets only the warnings; the file and memory still get every line.
    static void setStderrWarningsOnly(bool on);
    // Opens (appends to) a log file; an empty path closes it. Returns false when it can't open.
    // `rotate` first keeps the earlier runs' files as PATH.1 (the last run) to PATH.3 and starts
    // PATH empty. A run writes at most kMaxLogFileBytes to the file; stderr gets every line.
    static bool setFile(const std::string& path, bool rotate = false);
};

inline void logLine(std::string_view text) {
    Log::line(text);
}
inline void logWarning(std::string_view text) {
    Log::warning(text);
}

}  // namespace wattle

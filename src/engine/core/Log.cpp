#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace wattle {
namespace {
struct LogState {
    std::vector<std::string> lines;
    bool toStderr = true;
    bool stderrWarningsOnly = false;
    std::FILE* file = nullptr;
    ~LogState() {
        if (file)
            std::fclose(file);
    }
};
LogState& state() {
    static LogState s;
    return s;
}
}  // namespace

// Lines kept in memory for log expectations; a long session drops the oldest half at a time.
constexpr std::size_t kKeptLines = 200000;

static void write(std::string_view text, bool warning) {
    LogState& s = state();
    if (s.lines.size() >= kKeptLines)
        s.lines.erase(s.lines.begin(), s.lines.begin() + kKeptLines / 2);
    s.lines.emplace_back(text);
    if (s.toStderr && (warning || !s.stderrWarningsOnly))
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    if (s.file) {
        std::fprintf(s.file, "%.*s\n", static_cast<int>(text.size()), text.data());
        std::fflush(s.file);
    }
}

void Log::line(std::string_view text) {
    write(text, false);
}
void Log::warning(std::string_view text) {
    write(text, true);
}

const std::vector<std::string>& Log::lines() {
    return state().lines;
}
void Log::clear() {
    state().lines.clear();
}
bool Log::contains(std::string_view text) {
    const auto& l = state().lines;
    return std::find(l.begin(), l.end(), text) != l.end();
}
void Log::setStderr(bool on) {
    state().toStderr = on;
}
void Log::setStderrWarningsOnly(bool on) {
    state().stderrWarningsOnly = on;
}

bool Log::setFile(const std::string& path) {
    LogState& s = state();
    if (s.file)
        std::fclose(s.file);
    s.file = nullptr;
    if (path.empty())
        return true;
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

}  // namespace wattle

#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <mutex>

namespace wattle {
namespace {
struct LogState {
    std::mutex mutex;  // lines come from the thread that steps the world and the one that draws
    std::vector<std::string> lines;
    bool toStderr = true;
    bool stderrWarningsOnly = false;
    std::FILE* file = nullptr;
    std::size_t fileBytes = 0;  // written to the file this run
    ~LogState() {
        if (file)
            std::fclose(file);
    }
};
// Built on first use, so logging works even while other static objects are being set up.
LogState& state() {
    static LogState s;
    return s;
}
}  // namespace

// Lines kept in memory for log expectations; a long session drops the oldest half at a time.
constexpr std::size_t kKeptLines = 200000;

static void write(std::string_view text, bool warning) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // Erasing at the front moves everything behind it. Dropping 100,000 lines at once pays for
    // that once per 100,000 new lines rather than for each one.
    if (s.lines.size() >= kKeptLines)
        s.lines.erase(s.lines.begin(), s.lines.begin() + kKeptLines / 2);
    s.lines.emplace_back(text);
    // A string_view need not end in a zero byte, so the length is passed along with the text.
    if (s.toStderr && (warning || !s.stderrWarningsOnly))
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    if (s.file) {
        s.fileBytes += text.size() + 1;
        // The line that would pass the cap is replaced by the notice. With `file` null afterwards,
        // later calls skip this block until setFile opens a file again.
        if (s.fileBytes > kMaxLogFileBytes) {
            std::fprintf(s.file, "The log file is full (%zu MB); later lines are not kept here\n",
                         kMaxLogFileBytes >> 20);
            std::fclose(s.file);
            s.file = nullptr;
            return;
        }
        std::fprintf(s.file, "%.*s\n", static_cast<int>(text.size()), text.data());
        // Flushed line by line, so the lines before a crash have already left the process.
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
std::vector<std::string> Log::tail(std::size_t count) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // Asking for more lines than are kept gives all of them.
    auto first = s.lines.end() - static_cast<std::ptrdiff_t>(std::min(count, s.lines.size()));
    return {first, s.lines.end()};
}
void Log::clear() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
}
// Looks for a whole line equal to `text`, not for a part of one.
bool Log::contains(std::string_view text) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return std::find(s.lines.begin(), s.lines.end(), text) != s.lines.end();
}
void Log::setStderr(bool on) {
    state().toStderr = on;
}
void Log::setStderrWarningsOnly(bool on) {
    state().stderrWarningsOnly = on;
}

bool Log::setFile(const std::string& path, bool rotate) {
    LogState& s = state();
    if (s.file)
        std::fclose(s.file);
    s.file = nullptr;
    s.fileBytes = 0;
    if (path.empty())
        return true;
    // What is at the path and no regular file (a FIFO, a device, a folder, a link) is left alone:
    // not rotated, not opened, and the lines go to the terminal only.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return false;
    if (rotate) {
        // PATH.N-1 becomes PATH.N, ..., PATH becomes PATH.1; the oldest goes.
        std::error_code ec;
        auto older = [&](int n) { return path + "." + std::to_string(n); };
        std::filesystem::remove(older(kKeptLogRuns), ec);
        for (int n = kKeptLogRuns - 1; n >= 1; --n)
            std::filesystem::rename(older(n), older(n + 1), ec);
        std::filesystem::rename(path, older(1), ec);
    }
    // Never through a link planted at the path, and never waiting on a FIFO put there since.
    int fd = ::open(path.c_str(),
                    O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
                    0644);
    if (fd < 0)
        return false;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    s.file = ::fdopen(fd, "a");
    if (!s.file)
        ::close(fd);
    return s.file != nullptr;
}

}  // namespace wattle

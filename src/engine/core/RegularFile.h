#pragma once
// Every file the game reads from outside goes through here: only a regular file of at most a
// given size is read. A FIFO would block the read for ever, a device such as /dev/zero would
// grow memory without end, and a folder is nobody's damaged file; each is refused with a reason,
// before a byte is read, and the caller never moves such a path aside.
#include <cstddef>
#include <string>

namespace wattle {

// Size limits in bytes, by what is read.
constexpr std::size_t kMaxSettingsFileBytes = std::size_t{1} << 20;  // preferences, settings
constexpr std::size_t kMaxContentFileBytes = std::size_t{64} << 20;  // scene, template, clip
constexpr std::size_t kMaxScriptFileBytes = std::size_t{16} << 20;   // console script
constexpr std::size_t kMaxDemoFileBytes = std::size_t{256} << 20;    // recorded demo

struct FileRead {
    enum class Status {
        Ok,          // `text` holds the whole file
        Missing,     // nothing at the path
        NotAFile,    // a folder, FIFO, device or socket: never read
        TooLarge,    // over the limit: never read whole
        Unreadable,  // a regular file that cannot be opened or read
    };
    Status status = Status::Missing;
    std::string text;
    // Why it was not read, to follow the path in a line: "is a folder, not a file".
    std::string why;
    bool ok() const { return status == Status::Ok; }
    // No file of ours (not a regular file, or far too large): not read, and a caller neither
    // moves it aside nor saves over it.
    bool refused() const { return status == Status::NotAFile || status == Status::TooLarge; }
};

// Reads the regular file at `path` if it holds at most `maxBytes` bytes.
FileRead readRegularFile(const std::string& path, std::size_t maxBytes);

// "1 MB", "64 MB", "512 bytes": a limit as a line shows it.
std::string byteLimitText(std::size_t bytes);

}  // namespace wattle

#pragma once
// The game's file primitives, one small interface with a form per platform (the desktop's under
// platform/desktop/files, the browser's under platform/web/files, chosen by the build):
//  - reading: every file the game reads from outside, only a regular file of at most a given size;
//  - the safe write: a crash leaves either the old file or the new one, never half of one;
//  - the lock: one copy of the game at a time saves into a data folder.
#include <cstddef>
#include <string>
#include <vector>

namespace wattle {

// --- Reading -------------------------------------------------------------------------------------
// A FIFO would block the read for ever, a device such as /dev/zero would grow memory without end,
// and a folder is nobody's damaged file; each is refused with a reason, before a byte is read, and
// the caller never moves such a path aside.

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

// --- The safe write ------------------------------------------------------------------------------
// A temporary file beside the target is written (and on the desktop flushed to disk), renamed
// over the old file, and the folder is flushed so the rename itself survives a power cut.

// Returns false with the reason when the file could not be written; the old file is then left
// as it was. The temporary file has a fresh name (PATH.tmp-PID-N), created only if nothing is
// there and never through a symbolic link, so nothing planted beside the file can redirect the
// write. A target that exists and is no regular file (a folder, FIFO, device) is not written
// over. `stopBeforeRename` leaves the temporary file written but not renamed, as a crash at that
// point would (tests).
bool writeFileAtomically(const std::string& path, const std::string& data, std::string& error,
                         bool stopBeforeRename = false);

// Removes the temporary files that killed runs left in `folder` (NAME.tmp-PID-N of a process
// that is gone) for the files named in `files` ("prefs.json", or "*settings.json" for every name
// ending so); a live process's save under way, and every other file, is left alone.
void removeStaleTempFiles(const std::string& folder, const std::vector<std::string>& files);

// While saving is off (another copy of the game holds the data folder), every atomic write is
// refused with `reason`.
void setSavingOff(const std::string& reason);
void setSavingOn();
bool savingOff();

// Renames a damaged file aside unchanged, to PATH.damaged (or PATH.damaged-N if that exists),
// so nothing overwrites it. Returns the new name, or empty with the reason in `error`.
std::string moveFileAside(const std::string& path, std::string& error);

// --- The lock ------------------------------------------------------------------------------------
// An advisory lock on a lock file beside the preferences, held until the process ends. A second
// copy finds it held, says so, and runs with saving off rather than lose its saves to the first
// copy's renames.

// Takes the lock for the preference file `prefsPath` (PATH.lock). True when this process holds
// it (also when the lock file cannot be made at all: then there is nothing to share). False with
// the reason when another process holds it.
bool lockDataFolder(const std::string& prefsPath, std::string& why);

// Lets the lock go (tests; the process's end does it otherwise).
void unlockDataFolder();

}  // namespace wattle

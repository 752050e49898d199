#pragma once
// The game's file primitives, one small interface with a form per platform (the desktop's under
// platform/desktop/files, the browser's under platform/web/files, chosen by the build):
//  - reading: every file the game reads from outside, only a regular file of at most a given size;
//  - the safe write: a crash leaves either the old file or the new one, never half of one;
//  - the lock: one copy of the game at a time saves into a data folder.
#include <cstddef>
#include <string>
#include <string_view>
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

// A file written piece by piece (a demo), the same safe way: the pieces go to the temporary file
// and only `commit` puts it in place. A writer dropped before that removes its temporary file and
// leaves whatever was at the path as it was.
class SafeFileWriter {
public:
    enum class Kind {
        Save,    // one of the game's own files: refused while saving is off
        Output,  // a file the player names (a screenshot, a sound, a demo): never one of the
                 // game's own files, and written whether or not saving is off
    };
    SafeFileWriter() = default;
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;
    ~SafeFileWriter();
    bool open(const std::string& path, Kind kind, std::string& error);
    // False once a write has failed; `commit` then says why.
    bool write(std::string_view data);
    // Flushes, closes and renames into place. `stopBeforeRename` leaves the temporary file
    // written but not renamed, as a crash at that point would (tests).
    bool commit(std::string& error, bool stopBeforeRename = false);
    void abandon();
    bool isOpen() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string temp_;
    int fd_ = -1;
    int writeErrno_ = 0;
};

// Writes a file the player named (--screenshot-after, --render-sound, the console's dump and
// screenshot, F12) through the safe write; the game's own files, and what is no regular file
// (a FIFO, a device, a folder), are refused with the reason.
bool writeOutputFile(const std::string& path, const std::string& data, std::string& error);

// The preference file the game runs on: it, and the game's files beside it (settings, bindings,
// the shader programs kept, the lock, the log and its older runs, damaged files kept aside,
// temporary files), are its own files, which no output is written over.
void setOwnFilesBeside(const std::string& prefsPath);
// The game's file of `kind` ("settings", "bindings") beside the preference file `prefsPath`:
// KIND.json beside prefs.json, NAME.KIND.json beside any other NAME.json, so two preference
// files in one folder share nothing.
std::string fileBesidePrefs(const std::string& prefsPath, const std::string& kind);

// The preference file setOwnFilesBeside was given (empty before).
const std::string& ownFilesPrefs();
// Empty when `path` may be written as an output; else why not, to follow the path in a line:
// one of the game's own files, or something that is no regular file (a FIFO, a device, a folder,
// or a link to one).
std::string outputRefusal(const std::string& path);
// Whether `target` is one of the game's own files beside the preferences at `prefs`.
bool isOwnFileBeside(const std::string& target, const std::string& prefs);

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
// it. False with the reason when another process holds it, or when it cannot be taken at all
// (PATH.lock a link, a FIFO, in a folder that cannot be written): then nothing is saved.
bool lockDataFolder(const std::string& prefsPath, std::string& why);

// Lets the lock go (tests; the process's end does it otherwise).
void unlockDataFolder();

}  // namespace wattle

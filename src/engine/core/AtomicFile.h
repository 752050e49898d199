#pragma once
// Writing a file so that a crash leaves either the old file or the new one, never half of one:
// a temporary file beside it is written and flushed to disk, renamed over the old file, and the
// folder is flushed so the rename itself survives a power cut.
#include <string>
#include <vector>

namespace wattle {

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

}  // namespace wattle

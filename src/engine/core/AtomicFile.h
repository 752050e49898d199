#pragma once
// Writing a file so that a crash leaves either the old file or the new one, never half of one:
// a temporary file beside it is written and flushed to disk, renamed over the old file, and the
// folder is flushed so the rename itself survives a power cut.
#include <string>

namespace wattle {

// Returns false with the reason when the file could not be written; the old file is then left
// as it was. `stopBeforeRename` leaves the temporary file written but not renamed, as a crash
// at that point would (tests).
bool writeFileAtomically(const std::string& path, const std::string& data, std::string& error,
                         bool stopBeforeRename = false);

}  // namespace wattle

namespace wattle {

// Renames a damaged file aside unchanged, to PATH.damaged (or PATH.damaged-N if that exists),
// so nothing overwrites it. Returns the new name, or empty with the reason in `error`.
std::string moveFileAside(const std::string& path, std::string& error);

}  // namespace wattle

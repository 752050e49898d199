#pragma once
// What the desktop's and the browser's forms of the file primitives do differently; the rest of
// Files.h is shared (Files.cpp). Each form defines these, and the lock.
#include <string>

namespace wattle::fileform {

// Flushes a written file to the disk before it is renamed into place. False with errno set.
bool flushFile(int fd);

// Flushes the folder so a rename into it survives a power cut.
void flushFolder(const std::string& folder);

// Whether a temporary file left by process `pid` belongs to no save under way.
bool ownerGone(long pid);

}  // namespace wattle::fileform

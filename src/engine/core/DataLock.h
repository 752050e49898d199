#pragma once
// One copy of the game at a time saves into a data folder: an advisory lock (flock) on a lock
// file beside the preferences, held until the process ends. A second copy finds it held, says
// so, and runs with saving off rather than lose its saves to the first copy's renames.
#include <string>

namespace wattle {

// Takes the lock for the preference file `prefsPath` (PATH.lock). True when this process holds
// it (also when the lock file cannot be made at all: then there is nothing to share). False with
// the reason when another process holds it.
bool lockDataFolder(const std::string& prefsPath, std::string& why);

// Lets the lock go (tests; the process's end does it otherwise).
void unlockDataFolder();

}  // namespace wattle

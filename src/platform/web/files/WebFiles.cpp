// The browser's file primitives. The saved files live in the page's store (page.js writes it
// through on every rename into place), so there is no disk to flush; one page runs one copy of
// the game, whose process id is the same on every load, so a temporary file found at the start
// is always a killed page's; and there is no other process to lock out.
#include "platform/files/FileForm.h"
#include "platform/files/Files.h"

namespace wattle {

namespace fileform {
bool flushFile(int) {
    return true;
}
void flushFolder(const std::string&) {}
bool ownerGone(long) {
    return true;
}
}  // namespace fileform

bool lockDataFolder(const std::string&, std::string&) {
    return true;
}
void unlockDataFolder() {}

}  // namespace wattle

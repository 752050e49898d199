/*
 * Keeps one lock file open for the process; the open descriptor is the lock, and closing it lets
 * go.
 */
#include "engine/core/DataLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace wattle {

namespace {
int g_lockFd = -1;
std::string g_lockPath;
}  // namespace

bool lockDataFolder(const std::string& prefsPath, std::string& why) {
    std::string path = prefsPath + ".lock";
    // flock belongs to the opening, not the process, so opening the same file again would collide
    // with our own lock.
    if (g_lockFd >= 0 && g_lockPath == path)
        return true;
    unlockDataFolder();
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // close() may change errno, so it is kept first.
        int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK) {
            why = "another copy of the game is using " + path;
            return false;
        }
        // Other failures, such as a file system without locks, do not stop saving.
        return true;
    }
    g_lockFd = fd;
    g_lockPath = path;
    return true;
}

void unlockDataFolder() {
    if (g_lockFd >= 0)
        ::close(g_lockFd);
    g_lockFd = -1;
    g_lockPath.clear();
}

}  // namespace wattle

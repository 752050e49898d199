// The desktop's file primitives: saves flushed to the disk, temporary files of dead processes
// cleared, and an flock held on the data folder's lock file for the process's life.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files/FileForm.h"
#include "platform/files/Files.h"

namespace wattle {

namespace fileform {
bool flushFile(int fd) {
    return ::fsync(fd) == 0;
}

void flushFolder(const std::string& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool ownerGone(long pid) {
    return pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}
}  // namespace fileform

namespace {
int g_lockFd = -1;
std::string g_lockPath;
}  // namespace

bool lockDataFolder(const std::string& prefsPath, std::string& why) {
    std::string path = prefsPath + ".lock";
    if (g_lockFd >= 0 && g_lockPath == path)
        return true;
    unlockDataFolder();
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK) {
            why = "another copy of the game is using " + path;
            return false;
        }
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

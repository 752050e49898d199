// The desktop's file primitives: saves flushed to the disk, temporary files of dead processes
// cleared, and an flock held on the data folder's lock file for the process's life.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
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
    // Never through a link planted at the path, and never waiting on a FIFO put there: a lock
    // that cannot be taken keeps this copy from saving, as one held by another copy does.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
                    0644);
    if (fd < 0) {
        why = path + (errno == ELOOP
                          ? std::string(" is a symbolic link, not the game's lock file")
                          : " cannot be opened (" + std::string(std::strerror(errno)) + ")");
        return false;
    }
    if (struct stat st{}; ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = path + " is not a regular file, not the game's lock file";
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int e = errno;
        ::close(fd);
        why = e == EWOULDBLOCK ? "another copy of the game is using " + path
                               : path + " cannot be locked (" + std::strerror(e) + ")";
        return false;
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

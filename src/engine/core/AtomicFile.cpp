#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace wattle {

namespace fs = std::filesystem;

namespace {
// write() may take fewer bytes than offered or be interrupted by a signal, so the loop goes on
// from `done` until everything is handed over.
bool writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void syncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
}  // namespace

bool writeFileAtomically(const std::string& path, const std::string& data, std::string& error,
                         bool stopBeforeRename) {
    fs::path target(path);
    std::error_code ec;
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), ec);
    std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        error = temp + " cannot be written: " + std::strerror(errno);
        return false;
    }
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        error = temp + " cannot be written: " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    if (stopBeforeRename) {
        error = temp + " was written but not renamed";
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = path + " cannot be replaced: " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    syncFolder(target.parent_path());
    return true;
}

}  // namespace wattle

namespace wattle {

std::string moveFileAside(const std::string& path, std::string& error) {
    std::error_code ec;
    std::string aside = path + ".damaged";
    // With PATH.damaged taken, the next names tried are PATH.damaged-2, then PATH.damaged-3.
    for (int n = 2; fs::exists(aside, ec); ++n) aside = path + ".damaged-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    return aside;
}

}  // namespace wattle

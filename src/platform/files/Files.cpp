#include "platform/files/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/files/FileForm.h"

namespace wattle {

namespace fs = std::filesystem;

namespace {
constexpr const char* kTempMark = ".tmp-";

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "is a folder, not a file";
    if (S_ISFIFO(mode))
        return "is a FIFO, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "is a device, not a regular file";
    if (S_ISSOCK(mode))
        return "is a socket, not a regular file";
    return "is not a regular file";
}

FileRead failed(FileRead::Status status, std::string why) {
    FileRead r;
    r.status = status;
    r.why = std::move(why);
    return r;
}

std::string& savingOffReason() {
    static std::string reason;
    return reason;
}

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

// Opens a temporary file beside `path` under a name nobody holds: PATH.tmp-PID-N.
int openFreshTemp(const std::string& path, std::string& temp) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = path + kTempMark + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}
}  // namespace

std::string byteLimitText(std::size_t bytes) {
    constexpr std::size_t kMB = std::size_t{1} << 20;
    if (bytes >= kMB && bytes % kMB == 0)
        return std::to_string(bytes / kMB) + " MB";
    return std::to_string(bytes) + " bytes";
}

FileRead readRegularFile(const std::string& path, std::size_t maxBytes) {
    // Non-blocking, so opening a FIFO with no writer returns at once; the kind is then checked
    // on what was opened, so nothing can swap the path between the check and the read.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        int e = errno;
        if (e == ENOENT || e == ENOTDIR)
            return failed(FileRead::Status::Missing, "does not exist");
        return failed(FileRead::Status::Unreadable,
                      std::string("cannot be read (") + std::strerror(e) + ")");
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return failed(FileRead::Status::Unreadable,
                      std::string("cannot be read (") + std::strerror(errno) + ")");
    if (!S_ISREG(st.st_mode))
        return failed(FileRead::Status::NotAFile, kindOf(st.st_mode));
    auto tooLarge = [&] {
        return failed(FileRead::Status::TooLarge,
                      "is larger than " + byteLimitText(maxBytes) + "; not read");
    };
    if (static_cast<unsigned long long>(st.st_size) > maxBytes)
        return tooLarge();

    FileRead r;
    r.text.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    // A file that grows while it is read is read to the limit and one byte past it, no further.
    for (;;) {
        if (done == r.text.size()) {
            if (r.text.size() > maxBytes)
                return tooLarge();
            r.text.resize(std::min(r.text.size() + 4096, maxBytes + 1));
            if (done == r.text.size())
                return tooLarge();
        }
        ssize_t n = ::read(fd, r.text.data() + done, r.text.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failed(FileRead::Status::Unreadable,
                          std::string("cannot be read (") + std::strerror(errno) + ")");
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    if (done > maxBytes)
        return tooLarge();
    r.text.resize(done);
    r.status = FileRead::Status::Ok;
    return r;
}

void setSavingOff(const std::string& reason) {
    savingOffReason() = reason.empty() ? std::string("saving is off") : reason;
}
void setSavingOn() {
    savingOffReason().clear();
}
bool savingOff() {
    return !savingOffReason().empty();
}

bool writeFileAtomically(const std::string& path, const std::string& data, std::string& error,
                         bool stopBeforeRename) {
    if (savingOff()) {
        error = path + " is not saved: " + savingOffReason();
        return false;
    }
    fs::path target(path);
    std::error_code ec;
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), ec);
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        error = path + " is not a regular file; it is not written over";
        return false;
    }
    std::string temp;
    int fd = openFreshTemp(path, temp);
    if (fd < 0) {
        error = temp + " cannot be written: " + std::strerror(errno);
        return false;
    }
    bool ok = writeAll(fd, data) && fileform::flushFile(fd);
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
    fileform::flushFolder(target.parent_path().string());
    return true;
}

void removeStaleTempFiles(const std::string& folder, const std::vector<std::string>& files) {
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder.empty() ? "." : folder, ec);
         !ec && it != fs::directory_iterator(); it.increment(ec)) {
        // NAME.tmp-PID-N, of a process that is gone.
        std::string name = it->path().filename().string();
        auto mark = name.rfind(kTempMark);
        if (mark == std::string::npos || mark == 0)
            continue;
        // Only the temporary files of the files named: a shared folder holds others' too.
        std::string base = name.substr(0, mark);
        bool ours = false;
        for (const std::string& f : files)
            ours = ours || base == f ||
                   (f.front() == '*' && base.size() >= f.size() - 1 &&
                    base.compare(base.size() - (f.size() - 1), f.size() - 1, f, 1) == 0);
        if (!ours)
            continue;
        std::string rest = name.substr(mark + std::strlen(kTempMark));
        auto dash = rest.find('-');
        if (dash == std::string::npos || dash == 0 || dash + 1 == rest.size() ||
            rest.find_first_not_of("0123456789-") != std::string::npos ||
            rest.find('-', dash + 1) != std::string::npos || dash > 9)
            continue;
        long pid = std::stol(rest.substr(0, dash));
        if (fileform::ownerGone(pid) && it->is_regular_file(ec) && !it->is_symlink(ec))
            fs::remove(it->path(), ec);
    }
}

std::string moveFileAside(const std::string& path, std::string& error) {
    std::error_code ec;
    std::string aside = path + ".damaged";
    for (int n = 2; fs::exists(aside, ec); ++n) aside = path + ".damaged-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    return aside;
}

}  // namespace wattle

/*
 * Reads a whole file into memory after checking what kind of file was opened and how large it is.
 * Checks and reads share one descriptor, and each failure comes back as a status with a phrase the
 * caller can put after the path. The size reported at the start only sets the first buffer; the
 * read loop enforces the limit itself, since the file may change meanwhile.
 */
#include "engine/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace wattle {

namespace {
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
}  // namespace

std::string byteLimitText(std::size_t bytes) {
    constexpr std::size_t kMB = std::size_t{1} << 20;
    // Only whole megabytes are shortened: 1048576 gives "1 MB", while 1572864 stays "1572864
    // bytes".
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
        // ENOTDIR means that a parent in the path is not a folder, so nothing can exist there
        // either.
        if (e == ENOENT || e == ENOTDIR)
            return failed(FileRead::Status::Missing, "does not exist");
        return failed(FileRead::Status::Unreadable,
                      std::string("cannot be read (") + std::strerror(e) + ")");
    }
    // Closes the descriptor on every return below.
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
            // The one byte past the limit tells a full file from one too large. With a limit of
            // 1048576 and a file of just that size, the buffer grows to 1048577 and the next read
            // returns 0, so the file is accepted; one more byte would make it TooLarge.
            r.text.resize(std::min(r.text.size() + 4096, maxBytes + 1));
            if (done == r.text.size())
                return tooLarge();
        }
        ssize_t n = ::read(fd, r.text.data() + done, r.text.size() - done);
        if (n < 0) {
            // A signal interrupted the read before any data arrived, so it is simply tried again.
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
    // Cuts off the unused tail of the buffer, which also covers a file that shrank after its size
    // was taken.
    r.text.resize(done);
    r.status = FileRead::Status::Ok;
    return r;
}

}  // namespace wattle

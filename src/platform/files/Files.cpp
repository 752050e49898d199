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

std::string kindWord(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a file";
}

FileRead failed(FileRead::Status status, std::string why) {
    FileRead r;
    r.status = status;
    r.why = std::move(why);
    return r;
}

std::string& ownPrefsPath() {
    static std::string path;
    return path;
}

std::string& savingOffReason() {
    static std::string reason;
    return reason;
}

bool writeAll(int fd, std::string_view data) {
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

// Why what is at `path` must not be written over (a folder, a FIFO, a device, or a link to one);
// empty when nothing is there or it is a regular file or a link to one or to nothing (the rename
// replaces a link, never follows it).
std::string targetRefusal(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return {};
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
        return "is not a regular file (" + kindWord(st.st_mode) + "); it is not written over";
    if (S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return "is not a regular file (a link to " + kindWord(st.st_mode) +
               "); it is not written over";
    return {};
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
        if (e == ELOOP)
            return failed(FileRead::Status::NotAFile, "is a symbolic link that loops, not a file");
        // A socket cannot be opened at all: say what it is, so nobody takes it for a damaged file.
        if (struct stat st{}; ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            return failed(FileRead::Status::NotAFile, kindOf(st.st_mode));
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
    // The size it has is read into place; what a file that grows meanwhile adds comes through a
    // small buffer, to the limit and one byte past it, no further. (Growing the text itself as it
    // fills would hold two copies of a large file for a moment.)
    char more[4096];
    for (;;) {
        bool inPlace = done < r.text.size();
        std::size_t room = inPlace ? r.text.size() - done
                                   : std::min(sizeof more, maxBytes + 1 - std::min(done, maxBytes));
        if (room == 0)
            return tooLarge();
        ssize_t n = ::read(fd, inPlace ? r.text.data() + done : more, room);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failed(FileRead::Status::Unreadable,
                          std::string("cannot be read (") + std::strerror(errno) + ")");
        }
        if (n == 0)
            break;
        if (!inPlace)
            r.text.append(more, static_cast<std::size_t>(n));
        done += static_cast<std::size_t>(n);
        if (done > maxBytes)
            return tooLarge();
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

SafeFileWriter::~SafeFileWriter() {
    abandon();
}

void SafeFileWriter::abandon() {
    if (fd_ < 0)
        return;
    ::close(fd_);
    ::unlink(temp_.c_str());
    fd_ = -1;
}

bool SafeFileWriter::open(const std::string& path, Kind kind, std::string& error) {
    abandon();
    path_ = path;
    writeErrno_ = 0;
    if (kind == Kind::Save && savingOff()) {
        error = path + " is not saved: " + savingOffReason();
        return false;
    }
    std::string why = kind == Kind::Output ? outputRefusal(path) : targetRefusal(path);
    if (!why.empty()) {
        error = path + " " + why;
        return false;
    }
    // A save makes the data folder; an output goes only where a folder already is.
    fs::path target(path);
    std::error_code ec;
    if (kind == Kind::Save && target.has_parent_path())
        fs::create_directories(target.parent_path(), ec);
    fd_ = openFreshTemp(path, temp_);
    if (fd_ < 0) {
        error = path + " cannot be written (" + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

bool SafeFileWriter::write(std::string_view data) {
    if (fd_ < 0 || writeErrno_ != 0)
        return false;
    if (!writeAll(fd_, data)) {
        writeErrno_ = errno ? errno : EIO;
        return false;
    }
    return true;
}

bool SafeFileWriter::commit(std::string& error, bool stopBeforeRename) {
    if (fd_ < 0) {
        error = path_ + " cannot be written: it was never opened";
        return false;
    }
    bool ok = writeErrno_ == 0 && fileform::flushFile(fd_);
    int e = writeErrno_ ? writeErrno_ : errno;
    ok = (::close(fd_) == 0) && ok;
    fd_ = -1;
    if (!ok) {
        error = temp_ + " cannot be written: " + std::strerror(e ? e : errno);
        ::unlink(temp_.c_str());
        return false;
    }
    if (stopBeforeRename) {
        error = temp_ + " was written but not renamed";
        return false;
    }
    if (::rename(temp_.c_str(), path_.c_str()) != 0) {
        error = path_ + " cannot be replaced: " + std::strerror(errno);
        ::unlink(temp_.c_str());
        return false;
    }
    fileform::flushFolder(fs::path(path_).parent_path().string());
    return true;
}

bool writeFileAtomically(const std::string& path, const std::string& data, std::string& error,
                         bool stopBeforeRename) {
    SafeFileWriter writer;
    if (!writer.open(path, SafeFileWriter::Kind::Save, error))
        return false;
    writer.write(data);
    return writer.commit(error, stopBeforeRename);
}

bool writeOutputFile(const std::string& path, const std::string& data, std::string& error) {
    SafeFileWriter writer;
    if (!writer.open(path, SafeFileWriter::Kind::Output, error))
        return false;
    writer.write(data);
    return writer.commit(error);
}

void setOwnFilesBeside(const std::string& prefsPath) {
    ownPrefsPath() = prefsPath;
}

bool isOwnFileBeside(const std::string& target, const std::string& prefs) {
    std::error_code ec;
    fs::path t = fs::weakly_canonical(fs::absolute(target, ec), ec);
    fs::path p = fs::weakly_canonical(fs::absolute(prefs, ec), ec);
    if (t == p)
        return true;
    if (t.parent_path() != p.parent_path())
        return false;
    std::string name = t.filename().string();
    auto besideName = [&](const char* kind) {
        return fs::path(fileBesidePrefs(p.string(), kind)).filename().string();
    };
    auto ownOrItsOwn = [&](const std::string& own) {
        // PREFS.lock, PREFS.log and its older runs PREFS.log.N, PREFS.damaged, PREFS.tmp-...
        return name == own || name.starts_with(own + ".");
    };
    // The shader programs kept between runs: programs.bin, or NAME.programs.bin.
    std::string programs = p.filename() == "prefs.json" ? std::string("programs.bin")
                                                        : p.stem().string() + ".programs.bin";
    return ownOrItsOwn(p.filename().string()) || ownOrItsOwn(besideName("settings")) ||
           ownOrItsOwn(besideName("bindings")) || ownOrItsOwn(programs) ||
           ownOrItsOwn("wattle.log");
}

std::string fileBesidePrefs(const std::string& prefsPath, const std::string& kind) {
    fs::path p(prefsPath);
    if (p.filename() == "prefs.json")
        return (p.parent_path() / (kind + ".json")).string();
    return (p.parent_path() / (p.stem().string() + "." + kind + ".json")).string();
}

const std::string& ownFilesPrefs() {
    return ownPrefsPath();
}

std::string outputRefusal(const std::string& path) {
    if (!ownPrefsPath().empty() && isOwnFileBeside(path, ownPrefsPath()))
        return "is one of the game's own files beside the preferences; write it elsewhere";
    return targetRefusal(path);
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

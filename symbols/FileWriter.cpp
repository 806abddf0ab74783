// Whole-file and piecewise writes with POSIX calls. A new file and a temporary one are made with O_EXCL, so that an
// existing file is never taken for either; the temporary file lies beside its target, on the same file system, so that
// the rename is atomic. A batch into an empty folder makes only new files, which need neither a temporary name nor a
// rename: the two cost a third of a small file's writing. The data is not synced to the disk: a batch writes
// thousands of files, and what it must never leave is a truncated file under the target's name. A file written a
// piece at a time takes seconds, and a signal may stop it: it always goes under a temporary name, new or not.
#include "symbols/FileWriter.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace barcode::symbols {
namespace {

// Temporary names taken before one is found free, should stale files of a killed run share the process number.
constexpr int TEMPORARY_NAME_TRIES = 100;

std::atomic<unsigned long> temporaryCount{0};

std::string Failure(const std::string &path, int error)
{
    return "cannot write '" + path + "': " + std::strerror(error);
}

// Writes all of data to fd; the errno of the first failure, or 0.
int WriteAll(int fd, std::string_view data)
{
    const char *next = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, left);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return written < 0 ? errno : EIO;
        }
        next += written;
        left -= static_cast<std::size_t>(written);
    }
    return 0;
}

// A regular file in a folder that takes no new file, and so no temporary one: rewritten in place. The room for the
// new data is reserved before a byte of the old is touched, so that a full disk or a file size limit refuses the
// write and leaves the old file whole; only a failing device can then stop the write half-way.
std::string RewriteInPlace(const std::string &path, std::string_view data)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return Failure(path, errno);
    }
    const auto size = static_cast<off_t>(data.size());
    int error = size > 0 ? ::posix_fallocate(fd, 0, size) : 0;
    if (error != 0) {
        ::close(fd);
        return Failure(path, error);
    }
    error = WriteAll(fd, data);
    if (error == 0 && ::ftruncate(fd, size) != 0) {
        error = errno;
    }
    const int closeError = ::close(fd) == 0 ? 0 : errno;
    error = error != 0 ? error : closeError;
    return error == 0 ? std::string() : Failure(path, error);
}

std::string FolderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A new file in folder under a name of our own, with the permissions a new file gets (0666 less the umask). The
// descriptor, or -1 with errno set.
int CreateTemporary(const std::string &folder, std::string &name)
{
    static const std::string processId = std::to_string(::getpid());
    for (int attempt = 0; attempt < TEMPORARY_NAME_TRIES; ++attempt) {
        name = folder + ".barcode-encode." + processId + "." + std::to_string(++temporaryCount) + ".tmp";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

} // namespace

// Where a file's bytes go while it is written: the descriptor, the name they are written under, and the name that
// one is renamed to once complete (the same when written in place). A file made for this write is removed again
// if the write fails.
struct FileTarget
{
    int fd = -1;
    std::string written;
    std::string destination;
    bool made = false;
    // Why it could not be opened, or 0.
    int error = 0;
    // A regular file in a folder that takes no new file: it can only be rewritten in place.
    bool inPlaceOnly = false;
};

namespace {

FileTarget Failed(int error)
{
    FileTarget target;
    target.error = error;
    return target;
}

// A device, a FIFO or anything else that is not a regular file: written in place, and left in place on failure.
FileTarget InPlace(const std::string &path)
{
    FileTarget target;
    target.fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    target.error = target.fd < 0 ? errno : 0;
    target.written = path;
    target.destination = path;
    return target;
}

// A temporary file beside destination, to be renamed over it once complete. An existing file keeps its
// permissions; one that may not be written is refused, as opening it would refuse it.
FileTarget Beside(const std::string &destination, const struct stat *existing)
{
    if (existing != nullptr && ::access(destination.c_str(), W_OK) != 0) {
        return Failed(errno);
    }
    FileTarget target;
    target.fd = CreateTemporary(FolderOf(destination), target.written);
    if (target.fd < 0) {
        target.error = errno;
        target.inPlaceOnly = existing != nullptr && (errno == EACCES || errno == EPERM);
        return target;
    }
    target.destination = destination;
    target.made = true;
    if (existing != nullptr && ::fchmod(target.fd, existing->st_mode & 07777) != 0) {
        target.error = errno;
    }
    return target;
}

// The file a symbolic link finally names, so that the link stays a link.
std::string Resolved(const std::string &path)
{
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

// Anything under the name already, a dangling symbolic link included, is looked at first: a regular file is
// replaced by a temporary one renamed over it, anything else written in place. A name that names nothing is written
// directly when direct, else under a temporary name too.
FileTarget Open(const std::string &path, bool direct)
{
    if (direct) {
        FileTarget target;
        target.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (target.fd >= 0) {
            target.written = path;
            target.destination = path;
            target.made = true;
            return target;
        }
        if (errno != EEXIST) {
            return Failed(errno);
        }
    }
    struct stat entry = {};
    if (::lstat(path.c_str(), &entry) != 0) {
        // Gone again since, or never there: filled like any missing name.
        return errno == ENOENT ? Beside(path, nullptr) : Failed(errno);
    }
    if (!S_ISLNK(entry.st_mode)) {
        return S_ISREG(entry.st_mode) ? Beside(path, &entry) : InPlace(path);
    }
    struct stat target = {};
    if (::stat(path.c_str(), &target) != 0) {
        // A link that names no file: replaced by the new file, as a missing name would be filled.
        return errno == ENOENT ? Beside(path, nullptr) : Failed(errno);
    }
    return S_ISREG(target.st_mode) ? Beside(Resolved(path), &target) : InPlace(path);
}

// Closes the target after a write that ended with error (0 when it succeeded): renamed into place when complete,
// removed when made for this write and not. The errno of the first failure, or 0.
int Close(const FileTarget &target, int error)
{
    const int closeError = ::close(target.fd) == 0 ? 0 : errno;
    error = error != 0 ? error : closeError;
    if (error == 0 && target.written != target.destination &&
        std::rename(target.written.c_str(), target.destination.c_str()) != 0) {
        error = errno;
    }
    if (error != 0 && target.made) {
        ::unlink(target.written.c_str());
    }
    return error;
}

} // namespace

std::string WriteFileWhole(const std::string &path, std::string_view data)
{
    const FileTarget target = Open(path, true);
    if (target.inPlaceOnly) {
        return RewriteInPlace(path, data);
    }
    if (target.fd < 0) {
        return Failure(path, target.error);
    }
    const int error = Close(target, target.error != 0 ? target.error : WriteAll(target.fd, data));
    return error == 0 ? std::string() : Failure(path, error);
}

bool IsStandardOutput(const std::string &path)
{
    return path == "-" || path == "/dev/stdout";
}

FileStream::FileStream(const std::string &path) : path_(path)
{
    if (IsStandardOutput(path)) {
        target_ = std::make_unique<FileTarget>();
        target_->fd = STDOUT_FILENO;
        return;
    }
    target_ = std::make_unique<FileTarget>(Open(path, false));
    // A sheet is never rewritten in place: stopped half-way, it would leave neither the old file nor the new one.
    error_ = target_->inPlaceOnly ? EACCES : target_->error;
}

FileStream::~FileStream()
{
    if (!closed_ && target_->fd != STDOUT_FILENO && target_->fd >= 0) {
        Close(*target_, ECANCELED);
    }
}

void FileStream::Write(std::string_view bytes)
{
    if (error_ == 0) {
        error_ = WriteAll(target_->fd, bytes);
    }
}

std::string FileStream::Commit()
{
    closed_ = true;
    if (target_->fd == STDOUT_FILENO) {
        return error_ == 0 ? std::string() : "cannot write standard output: " + std::string(std::strerror(error_));
    }
    const int error = target_->fd < 0 ? error_ : Close(*target_, error_);
    return error == 0 ? std::string() : Failure(path_, error);
}

int WriteStream(std::FILE *stream, std::string_view data)
{
    errno = 0;
    const bool written = std::fwrite(data.data(), 1, data.size(), stream) == data.size();
    if (std::fflush(stream) == 0 && written && std::ferror(stream) == 0) {
        return 0;
    }
    return errno != 0 ? errno : EIO;
}

} // namespace barcode::symbols

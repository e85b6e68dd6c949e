#include "app/capture_file.h"

#include "app/ending_signals.h"
#include "app/temporary_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orrery {

namespace {

CaptureResult failure(int error) {
    return {false, std::strerror(error)};
}

CaptureResult success() {
    return {true, {}};
}

// Writes all bytes at the file's current offset; 0 or the errno.
int write_all(int fd, const std::vector<unsigned char>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        done += static_cast<size_t>(n);
    }
    return 0;
}

int close_checked(int fd, int error) {
    const int closed = close(fd) == 0 ? 0 : errno;
    return error != 0 ? error : closed;
}

// The directory and the name within it.
struct SplitPath {
    std::string directory;
    std::string name;
};

SplitPath split(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return {".", path};
    }
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// Where writing `path` creates a file: `path` itself, or the missing end of
// the chain of symbolic links that starts there.
struct LinkEnd {
    std::string path;
    int error = 0;
};

LinkEnd end_of_links(const std::string& path) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return {current, 0};
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t length = readlink(current.c_str(), target.data(), target.size());
        if (length <= 0) {
            return {{}, length < 0 ? errno : ENOENT};
        }
        target.resize(static_cast<size_t>(length));
        current = target.front() == '/' ? target : split(current).directory + "/" + target;
    }
    return {{}, ELOOP};
}

// Not a regular file: written as fopen(path, "wb") would.
CaptureResult write_through(const char* path, const std::vector<unsigned char>& bytes) {
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        return failure(errno);
    }
    const int error = close_checked(fd, write_all(fd, bytes));
    return error == 0 ? success() : failure(error);
}

// Overwrites the open file `fd` from its start, once the disk has room for
// all of it; then cuts it to the new size. A signal that would end the
// program meanwhile waits until the file is whole.
CaptureResult write_in_place(int fd, const std::vector<unsigned char>& bytes) {
    const EndingSignalsBlocked blocked;
    const off_t size = static_cast<off_t>(bytes.size());
    struct stat old {};
    int error = fstat(fd, &old) == 0 ? 0 : errno;
    // Only what lies past the old end needs new room. Where the file system
    // has no fallocate, the C library reserves by writing, and inside the
    // old end it would first read, which a file opened only for writing
    // refuses.
    if (error == 0 && size > old.st_size) {
        error = posix_fallocate(fd, old.st_size, size - old.st_size);
        if (error != 0) {
            // A reservation that ran out of room part way (ext4's, or the C
            // library's by writing) may have left the file longer. The
            // error to report stays the reservation's.
            [[maybe_unused]] const int restored = ftruncate(fd, old.st_size);
        }
    }
    if (error == 0 && lseek(fd, 0, SEEK_SET) != 0) {
        error = errno;
    }
    if (error == 0) {
        error = write_all(fd, bytes);
    }
    if (error == 0 && ftruncate(fd, size) != 0) {
        error = errno;
    }
    error = close_checked(fd, error);
    return error == 0 ? success() : failure(error);
}

// Writes the temporary file and renames it into place. Failures that
// writing in place may avoid come back as `fall_back`.
enum class Published { done, failed, fall_back };

struct PublishResult {
    Published outcome;
    int error;
};

PublishResult write_and_publish(TemporaryFile& temporary, const std::vector<unsigned char>& bytes) {
    int error = write_all(temporary.fd(), bytes);
    if (error != 0) {
        temporary.discard();
        // Room for the new copy beside the old one is more than the file
        // itself needs when it is overwritten.
        const bool no_room = error == ENOSPC || error == EDQUOT;
        return {no_room ? Published::fall_back : Published::failed, error};
    }
    error = temporary.publish();
    if (error == 0) {
        return {Published::done, 0};
    }
    // A sticky directory lets only the file's owner replace it.
    const bool forbidden = error == EPERM || error == EACCES;
    return {forbidden ? Published::fall_back : Published::failed, error};
}

// A file that does not exist yet.
CaptureResult create_file(const std::string& path, const std::vector<unsigned char>& bytes) {
    const SplitPath where = split(path);
    TemporaryFile temporary(where.directory, where.name, 0666);
    if (temporary.fd() < 0) {
        return failure(temporary.error());
    }
    const PublishResult published = write_and_publish(temporary, bytes);
    // Nothing to write in place of.
    return published.outcome == Published::done ? success() : failure(published.error);
}

// Gives the temporary file the owner, group and mode of the file it
// replaces; false when the owner or group cannot be kept.
bool take_on(const TemporaryFile& temporary, const struct stat& replaced) {
    struct stat own {};
    if (fstat(temporary.fd(), &own) != 0) {
        return false;
    }
    if ((own.st_uid != replaced.st_uid || own.st_gid != replaced.st_gid) &&
        fchown(temporary.fd(), replaced.st_uid, replaced.st_gid) != 0) {
        return false;
    }
    // After the change of owner, which clears set-user-ID bits.
    return fchmod(temporary.fd(), replaced.st_mode & 07777) == 0;
}

// An existing regular file, already known to be writable through `fd`.
CaptureResult replace_file(const std::string& path, int fd, const struct stat& existing,
                           const std::vector<unsigned char>& bytes) {
    if (existing.st_nlink > 1) {
        // Renaming would split this name from the file's other names.
        return write_in_place(fd, bytes);
    }
    const SplitPath where = split(path);
    TemporaryFile temporary(where.directory, where.name, 0600);
    if (temporary.fd() < 0 || !take_on(temporary, existing)) {
        temporary.discard();
        return write_in_place(fd, bytes);
    }
    const PublishResult published = write_and_publish(temporary, bytes);
    switch (published.outcome) {
    case Published::done:
        close(fd);
        return success();
    case Published::fall_back:
        return write_in_place(fd, bytes);
    case Published::failed:
        break;
    }
    close(fd);
    return failure(published.error);
}

} // namespace

CaptureResult write_whole_file(const char* path, const std::vector<unsigned char>& bytes) {
    struct stat info {};
    if (stat(path, &info) != 0) {
        if (errno != ENOENT) {
            return failure(errno);
        }
        const LinkEnd end = end_of_links(path);
        if (end.error != 0) {
            return failure(end.error);
        }
        return create_file(end.path, bytes);
    }
    if (!S_ISREG(info.st_mode)) {
        return write_through(path, bytes);
    }
    char* resolved = realpath(path, nullptr);
    if (resolved == nullptr) {
        return failure(errno);
    }
    const std::string target = resolved;
    std::free(resolved);
    // Refused where fopen would refuse it; kept open for writing in place.
    const int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return failure(errno);
    }
    return replace_file(target, fd, info, bytes);
}

} // namespace orrery

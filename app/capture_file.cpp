#include "app/capture_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace orrery {

namespace {

CaptureResult failure(int error) {
    return {false, std::strerror(error)};
}

// Writes all bytes and closes the stream; the first error, or 0.
int write_and_close(FILE* file, const std::vector<unsigned char>& bytes) {
    const size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file);
    int error = written == bytes.size() ? 0 : (errno != 0 ? errno : EIO);
    if (std::fflush(file) != 0 && error == 0) {
        error = errno;
    }
    if (std::fclose(file) != 0 && error == 0) {
        error = errno;
    }
    return error;
}

// A target that is not a regular file: written as a plain fopen would.
CaptureResult write_through(const char* path, const std::vector<unsigned char>& bytes) {
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        return failure(errno);
    }
    const int error = write_and_close(file, bytes);
    return error == 0 ? CaptureResult{true, {}} : failure(error);
}

mode_t default_mode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// A regular file, new or replaced, through a temporary file beside it.
CaptureResult replace_file(const std::string& target, const std::vector<unsigned char>& bytes,
                           const std::optional<struct stat>& existing) {
    std::string temporary = target + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        return failure(errno);
    }
    if (existing) {
        fchmod(fd, existing->st_mode & 07777);
        if (geteuid() == 0) {
            // Root replacing someone's file gives it back to its owner.
            [[maybe_unused]] const int ignored = fchown(fd, existing->st_uid, existing->st_gid);
        }
    } else {
        fchmod(fd, default_mode());
    }
    FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        const int error = errno;
        close(fd);
        unlink(temporary.c_str());
        return failure(error);
    }
    int error = write_and_close(file, bytes);
    if (error == 0 && std::rename(temporary.c_str(), target.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        unlink(temporary.c_str());
        return failure(error);
    }
    return {true, {}};
}

} // namespace

CaptureResult write_whole_file(const char* path, const std::vector<unsigned char>& bytes) {
    std::string target = path;
    struct stat link_info {};
    if (lstat(path, &link_info) == 0 && S_ISLNK(link_info.st_mode)) {
        char* resolved = realpath(path, nullptr);
        if (resolved == nullptr) {
            // A dangling link, or one to something without a name (a pipe).
            return write_through(path, bytes);
        }
        target = resolved;
        std::free(resolved);
    }
    struct stat info {};
    if (stat(target.c_str(), &info) != 0) {
        return replace_file(target, bytes, std::nullopt);
    }
    if (!S_ISREG(info.st_mode)) {
        return write_through(target.c_str(), bytes);
    }
    if (access(target.c_str(), W_OK) != 0) {
        return failure(errno);
    }
    return replace_file(target, bytes, info);
}

} // namespace orrery
